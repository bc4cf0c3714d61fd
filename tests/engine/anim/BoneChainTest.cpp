/*
 * Tests how a chain of bones bends toward an aim node and how a tube mesh is wrapped round the
 * result. Tentacle builds the hierarchy; a test sets the chain's inputs, calls Frame to pose the
 * scene, and then reads segment positions, nodes or the mesh. Chain lengths are mostly given as a
 * ratio to the aim's distance, which AimAt turns into the chain's multiplier. SkinnedTentacle
 * hangs a renderer and a skin beside the same bones, so mesh tests can compare vertices with posed
 * segments. Scenes belong to the test that builds them, but the animation system that poses them
 * is one shared instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/TubeSkin.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/look/MeshRenderer.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

constexpr int kBones = 10;
constexpr float kSegment = 0.25f;  // rest length 2.25

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Measures to the endless line through a and b, not to the stretch between them: the part of ap
// along d is removed and the rest is measured. The points a and b have to differ, as d is their
// normalised difference. For p = (1, 2, 0) and the y axis, the part along d is 2 and the result is
// 1.
float DistanceToLine(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 d = (b - a).Normalized();
    const Vec3 ap = p - a;
    return (ap - d * Vec3::Dot(ap, d)).Length();
}

// A tentacle as the assets lay it out: a root with "Tentacle" (the bones, standing up along +y, and
// the skin) and the aim node "IKAim" beside it.
struct Tentacle {
    // The node pointers below refer into this scene, so they hold only while the fixture lives and
    // the node has not been destroyed.
    Scene scene;
    Node* root = nullptr;
    Node* tentacle = nullptr;
    Node* aim = nullptr;
    BoneChain* chain = nullptr;

    explicit Tentacle(const char* chainFields = "{}") {
        root = scene.CreateNode("Floor");
        // Kept inactive until the chain's fields are read and the bones and the aim exist, so that
        // activation meets a finished hierarchy.
        root->SetActive(false);
        tentacle = root->CreateChild("Tentacle");
        Node* bone = tentacle->CreateChild("Bone001");
        chain = bone->AddComponent<BoneChain>();
        chain->ReadFields(nlohmann::json::parse(chainFields));
        // Starts at 1 because Bone001 already exists and carries the chain. Nine more follow, each
        // a child of the one before and 0.25 above it, which puts the last at 2.25.
        for (int i = 1; i < kBones; ++i) {
            bone = bone->CreateChild("Bone" + std::to_string(i + 1));
            bone->SetLocalPosition({0, kSegment, 0});
        }
        aim = root->CreateChild("IKAim");
        root->SetActive(true);
    }
    // Poses this fixture's scene only. Tests call it after changing an input and before judging
    // the new shape.
    void Frame(float dt = 1.0f / 60.0f) { AnimationSystem::Instance().Pose(scene, dt); }
    Vec3 Tip() const { return chain->SegmentPosition(chain->SegmentCount() - 1); }
    Vec3 Root() const { return chain->SegmentPosition(0); }
    float PosedLength() const {
        // Adds the gaps between neighbouring segments, so a bowed chain measures longer than the
        // straight way from Root() to Tip().
        float sum = 0;
        for (int i = 1; i < chain->SegmentCount(); ++i)
            sum += Vec3::Distance(chain->SegmentPosition(i), chain->SegmentPosition(i - 1));
        return sum;
    }
    // Sets the multiplier that makes the chain `ratio` times as long as the distance to the aim.
    void AimAt(Vec3 at, float ratio) {
        // With the tentacle at the origin, the aim 1.5 above it and a ratio of 1.2, the multiplier
        // becomes 1.2 * 1.5 / 2.25 = 0.8 and the chain 1.8 long. The distance is taken from where
        // the tentacle stands at this moment, so a test that moves it has to do so before calling
        // this.
        aim->SetPosition(at);
        chain->SetAim(aim);
        chain->SetLengthMultiplier(ratio * Vec3::Distance(at, tentacle->Position()) / (kSegment * (kBones - 1)));
        Frame();
    }
};

// One aim with one chain length; `reaches` selects whether the tip is expected on the aim or short
// of it.
struct ReachCase {
    const char* name;
    Vec3 aim;
    float lengthToDistance;
    bool reaches;
};

class ChainReach : public testing::TestWithParam<ReachCase> {};

TEST_P(ChainReach, BendsSmoothlyTowardTheAimWithinItsLength) {
    const ReachCase& c = GetParam();
    Tentacle t;
    t.AimAt(c.aim, c.lengthToDistance);
    // The tentacle stands at the origin, so the length of the aim vector is also its distance.
    // Tolerances scale with d or the arc, which lets an aim 1.5 away and one 12 away share the
    // same checks.
    const float d = c.aim.Length(), length = c.lengthToDistance * d;
    if (c.reaches) {
        EXPECT_LT(Vec3::Distance(t.Tip(), c.aim), 1e-3f * d);
    } else {
        // Short of it: the tip lies on the way, as far from the root as the chain is long.
        EXPECT_NEAR(Vec3::Distance(t.Tip(), t.Root()), length, 1e-3f * d);
        EXPECT_LT(DistanceToLine(t.Tip(), t.Root(), c.aim), 1e-3f * d);
    }
    // A chain that only just reaches stretches to bow (15% at tipBend 1); a longer one keeps its length.
    const float arc = std::max(length, 1.15f * std::min(length, d));
    // For an aim 1.5 away, ratio 1.0 gives a length of 1.5 and an expected arc of 1.725, while
    // ratio 1.2 gives 1.8, which is already above that floor. When the chain falls short the floor
    // is 1.15 times its own length, since min() then picks the length.
    EXPECT_NEAR(t.PosedLength(), arc, 0.02f * arc);
    // Evenly spread, each segment its share of the length.
    for (int i = 1; i < t.chain->SegmentCount(); ++i)
        EXPECT_NEAR(Vec3::Distance(t.chain->SegmentPosition(i), t.chain->SegmentPosition(i - 1)), arc / (kBones - 1),
                    0.08f * arc / (kBones - 1)) << "segment " << i;
    // A curve, not a straight line, and one that leaves the root upward.
    const Vec3 middle = t.chain->SegmentPosition(kBones / 2);
    // Without this check a straight chain with evenly stretched segments could satisfy the length
    // and spacing checks above.
    EXPECT_GT(DistanceToLine(middle, t.Root(), t.Tip()), 0.05f * arc);
    EXPECT_GT(t.chain->SegmentPosition(1).y, t.Root().y);
}

INSTANTIATE_TEST_SUITE_P(Aims, ChainReach,
                         testing::Values(ReachCase{"RestHeightAbove", {0, 1.5f, 0}, 1.2f, true},
                                         ReachCase{"JustLongEnough", {0, 1.5f, 0}, 1.0f, true},
                                         ReachCase{"JustLongEnoughAhead", {0, 0.5f, 12}, 1.0f, true},
                                         ReachCase{"ObjectAheadOnTheRoad", {0, 0.5f, 12}, 1.2f, true},
                                         ReachCase{"ObjectBesideTheHole", {3, 0.2f, 1}, 1.5f, true},
                                         ReachCase{"AircraftAboveAhead", {1, 4, 6}, 1.12f, true},
                                         ReachCase{"StillGrowingTowardTheRoad", {0, 0.5f, 12}, 0.5f, false},
                                         ReachCase{"StillGrowingUp", {0, 2.5f, 0}, 0.7f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain far longer than the way to its aim (the aim came home faster than the chain shrinks) shows
// a modest arc and sinks the rest below its root, where the hole hides it; it never coils.
class ChainSurplus : public testing::TestWithParam<float> {};

TEST_P(ChainSurplus, SinksBelowTheRootAndShowsAModestArc) {
    const float ratio = GetParam();
    for (Vec3 aim : {Vec3{0, 1.5f, 0}, Vec3{0, 0.5f, 3}, Vec3{2, 0.3f, 0.5f}}) {
        Tentacle t;
        t.AimAt(aim, ratio);
        const float d = aim.Length();
        EXPECT_LT(Vec3::Distance(t.Tip(), aim), 1e-3f * d) << ratio;
        float shown = 0;
        for (int i = 1; i < t.chain->SegmentCount(); ++i) {
            const Vec3 a = t.chain->SegmentPosition(i - 1), b = t.chain->SegmentPosition(i);
            ASSERT_TRUE(Finite(b));
            // A segment is judged by its end nearer the root, so the one that starts below ground
            // and comes out above it counts as hidden and adds nothing to `shown`.
            if (a.y < -1e-4f) {
                // Under the ground: straight down under the root.
                EXPECT_LT(std::hypot(a.x, a.z), 1e-3f) << ratio << " bone " << i - 1;
                continue;
            }
            shown += Vec3::Distance(a, b);
        }
        EXPECT_LT(shown, 1.35f * d) << ratio;
        // The first bone itself sinks here. With d = 1.5, ratio 8 requires it below -0.5 * 6.6 *
        // 1.5 = -4.95, while ratio 1.6 asks only for -0.15.
        EXPECT_LT(t.Root().y, -0.5f * (ratio - 1.4f) * d) << ratio;  // the surplus went down
        // Its length kept, but for the segment that cuts the corner at the root.
        EXPECT_NEAR(t.PosedLength(), ratio * d, 0.05f * ratio * d) << ratio;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ChainSurplus, testing::Values(1.6f, 3.0f, 8.0f));

TEST(ChainSway, SwaysWithTheVisibleReachNotTheSunkLength) {
    // Returns the farthest the tip strays from its first posed place during 120 frames, two
    // seconds of time. The maximum is kept because a swaying tip may be back near its start on the
    // last frame.
    auto travel = [](float ratio) {
        Tentacle t(R"({"waving": 0.8, "waveSpeed": 0.5})");
        t.AimAt({0, 1.5f, 0}, ratio);
        float most = 0;
        const Vec3 first = t.Tip();
        for (int frame = 0; frame < 120; ++frame) {
            t.Frame(1.0f / 60);
            most = std::max(most, Vec3::Distance(t.Tip(), first));
        }
        return most;
    };
    const float modest = travel(1.3f), long_ = travel(8.0f);
    EXPECT_GT(modest, 0.05f);
    // The chains are 1.95 and 12 long, yet the long one may stray at most a tenth farther than the
    // modest one.
    EXPECT_LT(long_, 1.1f * modest);
}

TEST(ChainPose, EachBoneTurnsAlongItsSegmentAndTheRootStaysWithItsParent) {
    Tentacle t;
    // Moved before AimAt, which measures the aim's distance from the tentacle's current position.
    t.tentacle->SetLocalPosition({0.3f, 0, -0.2f});
    t.AimAt({0, 0.5f, 10}, 1.3f);
    EXPECT_LT(Vec3::Distance(t.Root(), {0.3f, 0, -0.2f}), 1e-5f);
    // Stops one short of the end, because the last bone has no following segment to give it a
    // direction.
    for (int i = 0; i + 1 < t.chain->SegmentCount(); ++i) {
        const Vec3 along = (t.chain->SegmentPosition(i + 1) - t.chain->SegmentPosition(i)).Normalized();
        const Vec3 axis = t.chain->SegmentRotation(i) * Vec3{0, 1, 0};
        // A dot product of 0.9999 allows a bone to be off its segment by about 0.8 degrees.
        EXPECT_GT(Vec3::Dot(along, axis), 0.9999f) << "bone " << i;
        // The node itself is posed where the chain says.
        EXPECT_LT(Vec3::Distance(t.chain->Segment(i)->Position(), t.chain->SegmentPosition(i)), 1e-4f);
    }
}

TEST(ChainPose, ShrunkToNothingOrBelowItCollapsesAtTheRoot) {
    for (float multiplier : {0.0f, -0.4f, -1.0f, NAN}) {
        Tentacle t;
        // A normal pose comes first, so anything left over from it would show up once the length
        // has gone.
        t.AimAt({0, 1.5f, 0}, 1.2f);
        t.chain->SetLengthMultiplier(multiplier);
        t.Frame();
        for (int i = 0; i < t.chain->SegmentCount(); ++i) {
            // A position that is not a number fails here as well, because a comparison with NaN is
            // false.
            EXPECT_LT(Vec3::Distance(t.chain->SegmentPosition(i), t.Root()), 1e-5f) << multiplier;
            const Quat q = t.chain->SegmentRotation(i);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << multiplier;
        }
    }
}

TEST(ChainPose, WithoutAnAimItStandsAlongItsRestDirection) {
    Tentacle t(R"({"lengthMultiplier": 1, "tipBend": 0})");
    t.Frame();
    EXPECT_NEAR(t.PosedLength(), 2.25f, 0.01f);
    EXPECT_NEAR(t.Tip().y, 2.25f, 1e-3f);
    EXPECT_NEAR(t.Tip().x, 0, 1e-4f);
}

TEST(ChainPose, AnAimThatIsNotANumberIsIgnored) {
    Tentacle t;
    t.AimAt({0, 1.5f, 0}, 1.2f);
    // One bad component is enough to spoil the whole distance to the aim. The test asks only for
    // finite positions afterwards, not for a particular shape.
    t.aim->SetPosition({NAN, 0, 0});
    t.Frame();
    for (int i = 0; i < t.chain->SegmentCount(); ++i) EXPECT_TRUE(Finite(t.chain->SegmentPosition(i)));
}

TEST(ChainPose, ADestroyedAimIsForgotten) {
    Tentacle t;
    t.AimAt({0, 0.5f, 10}, 1.2f);
    Scene::Destroy(t.aim);
    // The chain has to drop its aim by the time the flush is done, before the next Frame. The
    // fixture's own `aim` still holds the old pointer, so the rest of the test goes through the
    // chain alone.
    t.scene.FlushDestroyed();
    EXPECT_EQ(t.chain->Aim(), nullptr);
    t.Frame();
    EXPECT_TRUE(Finite(t.Tip()));
}

TEST(ChainPose, ADisabledChainLeavesItsBonesAlone) {
    Tentacle t;
    t.chain->SetEnabled(false);
    t.AimAt({0, 0.5f, 10}, 1.2f);
    // Reads the node, not the chain: the last bone must still stand at its rest height of 2.25
    // although an aim was set and a frame was posed.
    EXPECT_NEAR(t.chain->Segment(kBones - 1)->Position().y, kSegment * (kBones - 1), 1e-5f);
}

TEST(ChainPose, AChainAtRestFollowsEveryChangeOfWhatShapesIt) {
    struct Case {
        const char* what;
        std::function<void(Tentacle&)> change;
    };
    const Case cases[] = {
        {"the aim moved", [](Tentacle& t) { t.aim->SetPosition({0.5f, 1, 0.5f}); }},
        {"the length", [](Tentacle& t) { t.chain->SetLengthMultiplier(0.6f); }},
        {"the rotation offset", [](Tentacle& t) { t.chain->SetRotationOffset(Quat::AngleAxis(90, {0, 1, 0})); }},
        {"the parent moved", [](Tentacle& t) { t.root->SetPosition({0.3f, 0, 0}); }},
        {"another aim", [](Tentacle& t) { t.chain->SetAim(nullptr); }},
    };
    for (const Case& c : cases) {
        // `still` holds a settled pose before the change, while `fresh` gets the same inputs
        // before its first pose. If a change went unnoticed, `still` would keep its old shape and
        // the two tips would differ.
        Tentacle still, fresh;
        still.AimAt({1, 1, 0}, 1.2f);
        for (int frame = 0; frame < 3; ++frame) still.Frame();  // its shape stands
        c.change(still);
        still.Frame();
        fresh.aim->SetPosition({1, 1, 0});
        fresh.chain->SetAim(fresh.aim);
        // AimAt derived this multiplier from the distance, so it is copied instead of worked out
        // again. In the length case it is already the changed 0.6.
        fresh.chain->SetLengthMultiplier(still.chain->LengthMultiplier());
        // Applied after the aim is set up, as it was for `still`; the other way round, SetAim
        // above would undo the case that clears the aim.
        c.change(fresh);
        fresh.Frame();
        EXPECT_LT(Vec3::Distance(still.Tip(), fresh.Tip()), 1e-4f) << c.what;
        // Compares the bone's node too, as the chain's own numbers could be right while the node
        // was left behind.
        EXPECT_LT(Vec3::Distance(still.chain->Segment(kBones - 1)->Position(), fresh.Tip()), 1e-4f) << c.what;
    }
}

TEST(ChainPose, BonesAreWrittenBeforeAnythingLooksAtThem) {
    Tentacle t;
    Node* carried = t.chain->Segment(kBones - 2)->CreateChild("Carried");  // an object the tip holds
    t.AimAt({1, 1, 0}, 1.2f);
    const Node* tip = t.chain->Segment(kBones - 1);
    // The carried node is read before the bones are. It has no offset of its own, so it has to
    // coincide with its parent bone if the pose has reached the nodes.
    EXPECT_LT(Vec3::Distance(carried->Position(), t.chain->Segment(kBones - 2)->Position()), 1e-5f);
    EXPECT_LT(Vec3::Distance(tip->Position(), t.Tip()), 1e-5f) << "a world read";
    t.aim->SetPosition({-1, 1, 0});
    t.Frame();
    // The order of reads matters: this local read must already give the new pose, and the world
    // read after it must not change the local value.
    const Vec3 local = tip->LocalPosition();  // a local read, before any world one
    EXPECT_LT(Vec3::Distance(tip->Position(), t.Tip()), 1e-5f);
    EXPECT_EQ(tip->LocalPosition(), local);

    t.aim->SetPosition({1, 1, 0});
    t.Frame();
    // No node is read between Frame and this write, so a pose applied late would overwrite the
    // value set here.
    t.chain->Segment(kBones - 1)->SetLocalPosition({0, 1, 0});  // written over the pose it has not seen
    EXPECT_EQ(tip->LocalPosition(), (Vec3{0, 1, 0})) << "a later write wins";
}

TEST(ChainSway, IdleChainsWaveOutOfStepAndStillWhenAiming) {
    Tentacle a(R"({"waving": 0.8, "waveSpeed": 0.5})"), b(R"({"waving": 0.8, "waveSpeed": 0.5})");
    for (Tentacle* t : {&a, &b}) t->AimAt({0, 1.5f, 0}, 1.2f);
    std::vector<Vec3> tips;
    for (int frame = 0; frame < 60; ++frame) {
        a.Frame(1.0f / 60);
        b.Frame(1.0f / 60);
        tips.push_back(a.Tip());
    }
    float travelled = 0;
    for (size_t i = 1; i < tips.size(); ++i) travelled += Vec3::Distance(tips[i], tips[i - 1]);
    EXPECT_GT(travelled, 0.1f);
    EXPECT_GT(Vec3::Distance(a.Tip(), b.Tip()), 0.01f);  // each chain its own phase
    // Complements the total above: the tip has to cover more than 0.1 over the run, yet move less
    // than 0.05 in a single frame, so the travel cannot come from a jump.
    for (size_t i = 1; i < tips.size(); ++i) EXPECT_LT(Vec3::Distance(tips[i], tips[i - 1]), 0.05f);  // smooth

    a.chain->SetWavingAmplitude(0);
    a.Frame();
    EXPECT_LT(Vec3::Distance(a.Tip(), a.aim->Position()), 1e-3f);
}

TEST(ChainSway, TheRotationOffsetTurnsTheIdleBowAboutTheRoot) {
    Tentacle plain, turned;
    turned.chain->SetRotationOffset(Quat::AngleAxis(90, {0, 1, 0}));
    for (Tentacle* t : {&plain, &turned}) t->AimAt({0, 1.5f, 0}, 1.3f);
    const Vec3 bowPlain = plain.chain->SegmentPosition(kBones / 2) * 1, bowTurned = turned.chain->SegmentPosition(kBones / 2);
    // The aim is straight above the root, so dropping the height leaves just the sideways bow of
    // the middle bone.
    const Vec3 sidePlain{bowPlain.x, 0, bowPlain.z}, sideTurned{bowTurned.x, 0, bowTurned.z};
    // If there were hardly any bow, turning it by 90 degrees would change almost nothing and the
    // comparison below would pass without proving anything.
    ASSERT_GT(sidePlain.Length(), 0.05f);
    const Vec3 expected = Quat::AngleAxis(90, {0, 1, 0}) * sidePlain;
    EXPECT_LT(Vec3::Distance(sideTurned, expected), 1e-3f);
    EXPECT_LT(Vec3::Distance(turned.Tip(), turned.aim->Position()), 1e-3f);  // the tip still on the aim
}

// --- the skin

struct SkinnedTentacle : Tentacle {
    TubeSkin* skin = nullptr;
    MeshRenderer* renderer = nullptr;
    explicit SkinnedTentacle(const char* skinFields) {
        Node* skinNode = tentacle->CreateChild("Skin")->CreateChild("Level1");
        // Switched off before it has components and on again once the renderer exists and the
        // skin's fields are read, so the skin starts with both in place.
        skinNode->SetActive(false);
        renderer = skinNode->AddComponent<MeshRenderer>();
        skin = skinNode->AddComponent<TubeSkin>();
        skin->ReadFields(nlohmann::json::parse(skinFields));
        skinNode->SetActive(true);
    }
};

// Two rings for each of the nine segments and one to close the end: 19.
constexpr int kRings = (kBones - 1) * 2 + 1;

TEST(TubeSkin, WrapsThePosedChainInATaperedTube) {
    SkinnedTentacle t(R"({"chain": "Tentacle/Bone001", "radius": [0.3, 0.05], "sides": 8})");
    t.AimAt({0, 0.5f, 10}, 1.2f);
    const Mesh& mesh = t.skin->TubeMesh();
    EXPECT_EQ(t.renderer->GetMesh(), &mesh);
    // 19 rings of 8 vertices and one tip vertex make 153. The triangles checked below are 18 bands
    // of 16 and a cap of 8, which is 296.
    ASSERT_EQ(mesh.positions.size(), static_cast<size_t>(kRings * 8 + 1));
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_TRUE(mesh.colors.empty());
    EXPECT_EQ(mesh.TriangleCount(), (kRings - 1) * 8 * 2 + 8);
    for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(Vec3::Distance(mesh.positions[static_cast<size_t>(k)], t.Root()), 0.3f, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(mesh.positions[static_cast<size_t>((kRings - 1) * 8 + k)], t.Tip()), 0.05f, 1e-4f);
    }
    // Thick for most of its length, thinning toward the tip, never thickening again.
    auto ringRadius = [&](int ring) {
        Vec3 centre;
        for (int k = 0; k < 8; ++k) centre += mesh.positions[static_cast<size_t>(ring * 8 + k)];
        return Vec3::Distance(mesh.positions[static_cast<size_t>(ring * 8)], centre / 8);
    };
    // Ring 9 of 19 is the middle. It must be thicker than 0.3 - 0.3 * 0.25 = 0.225, so at most 30%
    // of the taper is spent by then.
    EXPECT_GT(ringRadius(kRings / 2), 0.3f - 0.3f * (0.3f - 0.05f));
    for (int ring = 1; ring < kRings; ++ring) EXPECT_LE(ringRadius(ring), ringRadius(ring - 1) + 1e-4f) << ring;
    // Copied by value because `mesh` refers to the live mesh, whose version has to rise when the
    // next frame is posed.
    const std::uint32_t version = mesh.version;
    t.Frame();
    EXPECT_GT(mesh.version, version);
}

TEST(TubeSkin, SuckersSitOnTheInnerSideInTheirOwnColour) {
    SkinnedTentacle t(R"({"radius": [0.3, 0.05], "sides": 6, "suckers": true, "suckerColor": "#FF0000"})");
    t.AimAt({0, 0.5f, 10}, 1.3f);  // a clear arc up and over toward the road
    const Mesh& mesh = t.skin->TubeMesh();
    // 19 rings of 6 and the tip vertex are 115 vertices, so cups start at index 115 and take 7
    // vertices each.
    const size_t tube = static_cast<size_t>(kRings * 6 + 1);
    ASSERT_GT(mesh.positions.size(), tube);
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
    EXPECT_EQ(mesh.colors[0], Color::White());
    const Vec3 chordMiddle = (t.Root() + t.Tip()) * 0.5f;
    // Points from the middle bone to the middle of the straight line between root and tip, which
    // is the hollow side of the arc.
    const Vec3 inner = (chordMiddle - t.chain->SegmentPosition(kBones / 2)).Normalized();
    // Cups come in pairs on the odd rings; each stands out of its ring toward the inside of the arc.
    for (size_t cup = tube, pair = 0; cup < mesh.positions.size(); cup += 7, ++pair) {
        EXPECT_EQ(mesh.colors[cup], (Color{1, 0, 0, 1}));
        // `pair` counts single cups: 0 and 1 sit on ring 1, 2 and 3 on ring 3, 4 and 5 on ring 5.
        const size_t ring = 1 + 2 * (pair / 2);
        Vec3 centre;
        for (size_t k = 0; k < 6; ++k) centre += mesh.positions[ring * 6 + k];
        centre = centre / 6;
        // A limit of 0.3 leaves room for the two cups of a pair to sit to either side of the inner
        // direction, up to about 72 degrees from it.
        EXPECT_GT(Vec3::Dot((mesh.positions[cup] - centre).Normalized(), inner), 0.3f) << "ring " << ring;
    }
}

// Back faces are culled: a triangle of the tube, its tip or a cup wound the wrong way is a hole.
TEST(TubeSkin, EveryTriangleWindsClockwiseSeenFromOutside) {
    SkinnedTentacle t(R"({"radius": [0.3, 0.05], "sides": 6, "suckers": true})");
    t.AimAt({0, 0.5f, 10}, 1.3f);
    const Mesh& mesh = t.skin->TubeMesh();
    EXPECT_TRUE(mesh.oneSided);
    ASSERT_FALSE(mesh.indices.empty());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vec3 face = Vec3::Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        // A triangle without area gives 0 and fails too, so degenerate triangles are not accepted
        // in this pose.
        ASSERT_GT(Vec3::Dot(face, outward), 0) << "triangle " << i / 3;
    }
}

TEST(TubeSkin, ThinsAwayWhenTheChainShrinksToNothing) {
    SkinnedTentacle t(R"({"radius": [0.3, 0.05]})");
    t.AimAt({0, 1.5f, 0}, 1.2f);
    t.chain->SetLengthMultiplier(-1);
    t.Frame();
    for (Vec3 p : t.skin->TubeMesh().positions) {
        ASSERT_TRUE(Finite(p));
        // Reaching the root within 1e-4 means the radius has to vanish along with the length; a
        // ring still 0.3 wide would fail.
        EXPECT_LT(Vec3::Distance(p, t.Root()), 1e-4f);
    }
}

TEST(TubeSkin, FollowsTheSkinNodesOwnPlacement) {
    SkinnedTentacle t(R"({"radius": [0.3, 0.05]})");
    Node* skinNode = t.skin->GetNode();
    // Set before AimAt, so the mesh is built with this placement. Its vertices are in the node's
    // own space and have to cancel out the shift and the scale.
    skinNode->SetLocalPosition({1, 0, 0});
    skinNode->SetLocalScale({2, 2, 2});
    t.AimAt({0, 1.5f, 0}, 1.2f);
    // Drawn through the node's matrix, the tip ring is back on the chain's tip.
    const Mesh& mesh = t.skin->TubeMesh();
    // Without suckers the last vertex is the tip of the tube.
    const Vec3 tipCentre = skinNode->LocalToWorld().MultiplyPoint(mesh.positions.back());
    EXPECT_LT(Vec3::Distance(tipCentre, t.Tip()), 2 * 0.05f + 1e-3f);
}

TEST(TubeSkin, AMissingChainOrRendererIsLoggedAndDrawsNothing) {
    // Declared before the tentacle so that messages logged while it is being built are caught as
    // well.
    LogCapture log;
    SkinnedTentacle t(R"({"chain": "Tentacle/Nope"})");
    t.Frame();
    EXPECT_TRUE(log.Contains("Tentacle/Nope"));
    EXPECT_TRUE(t.skin->TubeMesh().positions.empty());

    Scene scene;
    Node* lone = scene.CreateNode("Lone");
    lone->AddComponent<TubeSkin>();
    // The message must be there before the scene is posed; the Pose call after it checks that a
    // skin without a renderer can be passed over.
    EXPECT_TRUE(log.Contains("no MeshRenderer"));
    AnimationSystem::Instance().Pose(scene, 0.1f);
}

TEST(TubeSkin, EighteenPosedTentaclesAllocateNothingAfterTheirFirstFrame) {
    std::vector<std::unique_ptr<SkinnedTentacle>> all;
    for (int i = 0; i < 18; ++i) {
        all.push_back(std::make_unique<SkinnedTentacle>(R"({"suckers": true})"));
        all.back()->chain->SetWavingAmplitude(0.8f);
        all.back()->AimAt({0, 1.5f, static_cast<float>(i)}, 1.2f);
    }
    // Counted after AimAt has posed each tentacle once, so buffers set up by the first frame are
    // left out. The 2160 frames that follow must not add a single allocation.
    const std::size_t before = testalloc::Count();
    for (int frame = 0; frame < 120; ++frame)
        for (auto& t : all) {
            // A moving aim, on top of the waving, gives the chains a new shape to work out each
            // frame.
            t->aim->SetPosition({std::sin(frame * 0.1f), 1.5f, 5});
            t->Frame();
        }
    EXPECT_EQ(testalloc::Count(), before);
}

}  // namespace

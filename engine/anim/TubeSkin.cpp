/*
 * Rebuilds a tapered tube mesh around a posed bone chain on each visible frame. OnCreate finds the
 * chain and lends mesh_ to the node's MeshRenderer, which OnDestroy takes back. The first usable
 * Advance calls Layout, which fixes the vertex order and triangles; after that Centres places the
 * ring centres in world space and Build turns them into positions and normals in the node's space.
 * Layout and Build must agree on the vertex order: rings from the root, one tip point, then the
 * cups.
 */
#include "engine/anim/TubeSkin.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BoneChain.h"
#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/look/MeshRenderer.h"
#include "engine/math/Portable.h"
#include "engine/math/CatmullRom.h"

namespace engine {

namespace {

constexpr int kRingsPerBone = 2;   // rings between two bones, so the tube bends smoothly
constexpr int kCupRim = 6;         // rim points of one suction cup
constexpr int kCupsPerRing = 2;
constexpr float kCupSpread = 0.45f;  // radians either side of the inner line
constexpr float kTwoPi = 6.2831853f;
// The corners of a unit hexagon, 60 degrees apart, tabled because each cup uses the same ones.
constexpr std::array<Vec2, kCupRim> kCupAround{{{1, 0}, {0.5f, 0.8660254f}, {-0.5f, 0.8660254f}, {-1, 0},
                                                {-0.5f, -0.8660254f}, {0.5f, -0.8660254f}}};

// Thick for most of the length, thinning fast toward the tip (a linear taper reads as a horn).
float Taper(float share) { return 0.2f * share + 0.8f * share * share * share; }

Vec3 Perpendicular(Vec3 v) {
    // Crossing with a nearly parallel axis would give almost no length to normalize, so a steep
    // unit vector is crossed with x instead of y.
    const Vec3 side = std::fabs(v.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    return Vec3::Cross(v, side).Normalized();
}

}  // namespace

void TubeSkin::ReadFields(const nlohmann::json& f) {
    chainPath_ = FieldValue(f, "chain", chainPath_);
    ReadRange(f, "radius", radius_, "TubeSkin");
    // The upper limit is the size of around_, which Layout fills by side number.
    sides_ = std::clamp(FieldValue(f, "sides", sides_), 3, 32);
    suckers_ = FieldValue(f, "suckers", suckers_);
    suckerColor_ = ReadColor(f, "suckerColor", suckerColor_, "TubeSkin");
}

void TubeSkin::OnCreate() {
    chain_ = nullptr;
    // The nearest ancestor wins, and the skin's own node is not searched from. A node found at the
    // path but without a BoneChain does not end the climb.
    for (const Node* n = GetNode()->Parent(); n && !chain_; n = n->Parent())
        if (const Node* bone = n->Find(chainPath_)) chain_ = bone->GetComponent<BoneChain>();
    if (!chain_) Log::Warning("TubeSkin on \"{0}\": no bone chain at \"{1}\"", GetNode()->Name(), chainPath_);
    renderer_ = GetNode()->GetComponent<MeshRenderer>();
    if (!renderer_) Log::Warning("TubeSkin on \"{0}\": no MeshRenderer to show the tube", GetNode()->Name());
    else renderer_->SetMesh(&mesh_);
    mesh_.Clear();
    // Zero rings makes the next Advance lay the mesh out again.
    rings_ = 0;
    AnimationSystem::Instance().Add(this);
}

void TubeSkin::OnDestroy() {
    if (renderer_) renderer_->SetMesh(nullptr);
    AnimationSystem::Instance().Remove(this);
}

void TubeSkin::Advance(float /*deltaTime*/) {
    // Two segments are the least that give a tangent and a ring count above one, which Build
    // divides by.
    if (!chain_ || !renderer_ || chain_->SegmentCount() < 2 || !GetNode()->ActiveInHierarchy()) return;
    const Vec3 s = GetNode()->LossyScale();
    // Build divides by each scale component, so a flattened node keeps its previous mesh.
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f) return;  // unseen
    if (rings_ == 0) Layout(chain_->SegmentCount());
    Centres();
    Build();
    mesh_.MarkChanged();
}

// Sizes the mesh once: rings of `sides` points, a tip point, and the cups; the triangles never change.
void TubeSkin::Layout(int bones) {
    // Five bones give 4 x 2 + 1 = 9 rings, the last one on the last bone.
    rings_ = (bones - 1) * kRingsPerBone + 1;
    // This must equal the number of rings that pass the sucker test in Build, or the cups would
    // overrun their vertices. For 9 rings it is 3: rings 1, 3 and 5.
    suckerRings_ = suckers_ ? (rings_ - 2) / 2 : 0;  // the odd rings short of the tip
    const int sides = sides_;
    // With 9 rings, 8 sides and suckers this makes 73 tube points and 3 x 2 x 7 = 42 cup points.
    const size_t tubePoints = static_cast<size_t>(rings_ * sides + 1);
    const size_t cupPoints = static_cast<size_t>(suckerRings_ * kCupsPerRing * (kCupRim + 1));
    mesh_.positions.assign(tubePoints + cupPoints, Vec3{});
    mesh_.normals.assign(tubePoints + cupPoints, Vec3{0, 1, 0});
    mesh_.colors.clear();
    mesh_.fineFaces = true;
    mesh_.oneSided = true;  // rings, tip and cups all wind clockwise seen from outside
    if (suckers_) {
        // Colours run parallel to the positions, so the tube needs its white entries before those
        // of the cups.
        mesh_.colors.assign(tubePoints, Color::White());
        mesh_.colors.resize(tubePoints + cupPoints, suckerColor_);
    }
    centres_.assign(static_cast<size_t>(rings_), Vec3{});
    for (int k = 0; k < sides; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / static_cast<float>(sides);
        around_[static_cast<size_t>(k)] = {portable::Cos(a), portable::Sin(a)};
    }
    auto& idx = mesh_.indices;
    idx.clear();
    for (int r = 0; r + 1 < rings_; ++r)
        for (int k = 0; k < sides; ++k) {
            const auto a = static_cast<std::uint32_t>(r * sides + k);
            // The modulo joins the last side to the first without a duplicate seam: for 8 sides,
            // the quad at side 7 of ring 0 uses points 7, 0, 15 and 8.
            const auto b = static_cast<std::uint32_t>(r * sides + (k + 1) % sides);
            const auto c = a + static_cast<std::uint32_t>(sides), d = b + static_cast<std::uint32_t>(sides);
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    const auto tip = static_cast<std::uint32_t>(rings_ * sides);
    for (int k = 0; k < sides; ++k) {
        const auto base = static_cast<std::uint32_t>((rings_ - 1) * sides);
        idx.insert(idx.end(),
                   {base + static_cast<std::uint32_t>(k), base + static_cast<std::uint32_t>((k + 1) % sides), tip});
    }
    for (int cup = 0; cup < suckerRings_ * kCupsPerRing; ++cup) {
        // Each cup owns seven points in a row, its centre and then the rim; after 73 tube points,
        // cup 1 has its centre at 80 and its rim at 81 to 86.
        const auto centre = static_cast<std::uint32_t>(tubePoints) + static_cast<std::uint32_t>(cup * (kCupRim + 1));
        for (int k = 0; k < kCupRim; ++k)
            idx.insert(idx.end(), {centre, centre + 1 + static_cast<std::uint32_t>((k + 1) % kCupRim),
                                   centre + 1 + static_cast<std::uint32_t>(k)});
    }
}

// The ring centres: a Catmull-Rom curve through the posed bones.
void TubeSkin::Centres() {
    const int bones = chain_->SegmentCount();
    // Clamping repeats the end bones as the missing neighbours of the first and last spans.
    auto bone = [&](int i) { return chain_->SegmentPosition(std::clamp(i, 0, bones - 1)); };
    for (int r = 0; r < rings_; ++r) {
        // The last ring has no span of its own, so it ends the one before: with 5 bones, ring 8
        // gives i = 3 and t = 1.
        const int i = std::min(r / kRingsPerBone, bones - 2);
        const float t = static_cast<float>(r - i * kRingsPerBone) / kRingsPerBone;
        centres_[static_cast<size_t>(r)] = CatmullRom(bone(i - 1), bone(i), bone(i + 1), bone(i + 2), t);
    }
}

void TubeSkin::Build() {
    const Node* node = GetNode();
    const Quat toLocal = node->Rotation().Inverse();
    const Vec3 origin = node->Position(), scale = node->LossyScale();
    const Vec3 inverseScale{1 / scale.x, 1 / scale.y, 1 / scale.z};
    // Undoes the node's position, rotation and scale in that order, so the world-space centres fit
    // a mesh kept in node space.
    auto local = [&](Vec3 world) { return Vec3::Scale(toLocal * (world - origin), inverseScale); };
    // Thin away as the chain shrinks toward nothing (the merge pulls it below zero length).
    const float length = std::max(chain_->LengthMultiplier(), 0.0f) * chain_->RestLength();
    // The tube is at full thickness once its length reaches four base radii: for radius 0.3 that
    // is 1.2, and a length of 0.6 gives half. The floor of 1e-3 avoids dividing by zero.
    const float thickness = std::clamp(length / (4 * std::max(radius_[0], 1e-3f)), 0.0f, 1.0f);

    // The inner side: where the chain bends toward, summed over its length; sideways when straight.
    Vec3 bend{};
    // Each term points into the hollow of the curve: centres (0,0), (1,1), (2,0) give (0,-2).
    for (int r = 1; r + 1 < rings_; ++r)
        bend += centres_[static_cast<size_t>(r - 1)] + centres_[static_cast<size_t>(r + 1)] - centres_[static_cast<size_t>(r)] * 2;
    const Vec3 firstTangent = (centres_[1] - centres_[0]).Normalized();
    // Removing the part along the tube leaves a vector square to it, as a ring's frame needs.
    Vec3 normal = bend - firstTangent * Vec3::Dot(bend, firstTangent);
    normal = normal.Length() > 1e-5f ? normal.Normalized() : Perpendicular(firstTangent == Vec3::Zero() ? Vec3{0, 1, 0} : firstTangent);

    const int sides = sides_;
    int cup = 0;
    const size_t tubePoints = static_cast<size_t>(rings_ * sides + 1);
    const float cupCos = portable::Cos(kCupSpread), cupSin = portable::Sin(kCupSpread);
    for (int r = 0; r < rings_; ++r) {
        const size_t ri = static_cast<size_t>(r);
        // The tangent spans both neighbours, and at the ends the ring itself stands in for the
        // missing one.
        const size_t ahead = r + 1 < rings_ ? ri + 1 : ri, behind = ri > 0 ? ri - 1 : 0;
        Vec3 tangent = (centres_[ahead] - centres_[behind]).Normalized();
        if (tangent == Vec3::Zero()) tangent = firstTangent == Vec3::Zero() ? Vec3{0, 1, 0} : firstTangent;
        // Carry the frame along the tube so the rings do not twist.
        normal = normal - tangent * Vec3::Dot(normal, tangent);
        normal = normal.Length() > 1e-5f ? normal.Normalized() : Perpendicular(tangent);
        // These two span the ring's plane; rotating them once here saves a rotation for each side.
        const Vec3 n = toLocal * normal, b = toLocal * Vec3::Cross(tangent, normal);
        const float share = static_cast<float>(r) / static_cast<float>(rings_ - 1);
        // With radii 0.3 and 0.05, the middle ring has Taper(0.5) = 0.2 and so a radius of 0.25,
        // where a linear taper would give 0.175.
        const float radius = (radius_[0] + (radius_[1] - radius_[0]) * Taper(share)) * thickness;
        const Vec3 centre = local(centres_[ri]);
        Vec3* position = &mesh_.positions[ri * static_cast<size_t>(sides)];
        Vec3* normalOut = &mesh_.normals[ri * static_cast<size_t>(sides)];
        for (int k = 0; k < sides; ++k) {
            // Written a component at a time: building whole vectors here stalls on the stack.
            const Vec2 cs = around_[static_cast<size_t>(k)];
            const float x = n.x * cs.x + b.x * cs.y, y = n.y * cs.x + b.y * cs.y, z = n.z * cs.x + b.z * cs.y;
            position[k].x = centre.x + x * radius;
            position[k].y = centre.y + y * radius;
            position[k].z = centre.z + z * radius;
            normalOut[k].x = x;
            normalOut[k].y = y;
            normalOut[k].z = z;
        }
        // Pairs of cups on every other ring, away from the thick root and the tip.
        if (suckers_ && r % 2 == 1 && r + 2 < rings_) {
            const Vec3 along = toLocal * tangent;
            for (int side = -1; side <= 1; side += 2) {
                // Ring angle 0 lies on the inner side, so the two cups sit 0.45 radians to either
                // side of it.
                const Vec3 out = n * cupCos + b * (cupSin * static_cast<float>(side));
                const Vec3 across = Vec3::Cross(along, out);
                const float cupRadius = radius * 0.38f;
                const size_t c = tubePoints + static_cast<size_t>(cup++) * (kCupRim + 1);
                mesh_.positions[c] = centre + out * radius;  // the cup's hollow sits on the skin
                mesh_.normals[c] = out;
                // The rim stands a tenth of the radius above the centre point, which makes the cup
                // hollow.
                const Vec3 rim = centre + out * (radius * 1.1f);
                for (int k = 0; k < kCupRim; ++k) {
                    const Vec2 cs = kCupAround[static_cast<size_t>(k)];
                    mesh_.positions[c + 1 + static_cast<size_t>(k)] = rim + (along * cs.x + across * cs.y) * cupRadius;
                    mesh_.normals[c + 1 + static_cast<size_t>(k)] = out;
                }
            }
        }
    }
    const size_t last = static_cast<size_t>(rings_ - 1);
    const Vec3 tipDir = (centres_[last] - centres_[last - 1]).Normalized();
    // The tip takes the slot right after the last ring, the index Layout's closing triangles use.
    mesh_.positions[tubePoints - 1] = local(centres_[last] + tipDir * (radius_[1] * thickness));
    mesh_.normals[tubePoints - 1] = toLocal * tipDir;
}

}  // namespace engine

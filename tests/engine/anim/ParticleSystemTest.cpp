/*
 * Builds a scene with a single particle effect from a JSON string, advances it in fixed time steps
 * and checks which particles are alive and what state they are in. Effect does the shared setup:
 * the fields are read while the node is hidden, so showing the node is the first event the
 * finished settings meet. Time passes through AnimationSystem's Pose, in frames counted by Run,
 * while Play, Stop and Clear act on the component directly. Two parameterised suites cover
 * emission counts and emitter shapes; the remaining tests cover playback, change over a particle's
 * life, bad fields and allocation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

struct Effect {
    Scene scene;
    Node* node = nullptr;
    ParticleSystem* system = nullptr;

    // The node is hidden before the component is added, so nothing can start playing with default
    // settings. The last SetActive shows it once the fields are in place, or leaves it never shown
    // when shown is false.
    explicit Effect(const char* fields, bool shown = true) {
        node = scene.CreateNode("FX");
        node->SetActive(false);
        system = node->AddComponent<ParticleSystem>();
        system->ReadFields(nlohmann::json::parse(fields));
        node->SetActive(shown);
    }
    // Time is rounded to the nearest whole frame, so the simulated span can differ slightly from
    // the one asked for. With the default step, 0.1 s is 6.4 frames and runs 6, while 1.1 s runs
    // 70 frames, or 1.094 s, which is still past the longest lifetime of 1 s in the burst case.
    void Run(float seconds, float step = 1.0f / 64.0f) {  // a step that sums exactly
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) AnimationSystem::Instance().Pose(scene, step);
    }
    int Live() const { return static_cast<int>(system->Particles().size()); }
};

struct EmissionCase {
    const char* name;
    const char* fields;
    float seconds;
    int expectedLive;
};

class ParticleEmission : public testing::TestWithParam<EmissionCase> {};

// The live count is what was emitted minus what has already died, so a case needs a lifetime
// longer than its run to count emission alone.
TEST_P(ParticleEmission, EmitsWhatBurstRateAndLifetimeAllow) {
    Effect fx(GetParam().fields);
    fx.Run(GetParam().seconds);
    EXPECT_EQ(fx.Live(), GetParam().expectedLive);
}

// Looping bursts fire at 0, 1 and 2 s within 2.5 s, giving 3 * 5 = 15. A rate of 32 over a
// duration of 0.5 s stops at 16, however long the run goes on. In the steady crowd, births balance
// deaths at rate times lifetime: 20 * 0.5 = 10.
INSTANTIATE_TEST_SUITE_P(
    Emission, ParticleEmission,
    testing::Values(
        EmissionCase{"BurstOnShow", R"({"burst": 12, "lifetime": 2})", 0.1f, 12},
        EmissionCase{"BurstDiesAfterItsLifetime", R"({"burst": 12, "lifetime": [0.5, 1]})", 1.1f, 0},
        EmissionCase{"RateOverOneSecond", R"({"rate": 32, "duration": 5, "lifetime": 10})", 1, 32},
        EmissionCase{"RateStopsAtTheEndOfANonLoopingDuration", R"({"rate": 32, "duration": 0.5, "lifetime": 10})", 2, 16},
        EmissionCase{"LoopingBurstRepeatsEachCycle", R"({"burst": 5, "loop": true, "duration": 1, "lifetime": 10})", 2.5f, 15},
        EmissionCase{"LoopingRateKeepsASteadyCrowd", R"({"rate": 20, "loop": true, "duration": 1, "lifetime": 0.5})", 3, 10},
        EmissionCase{"CapacityCapsTheBurst", R"({"burst": 500, "maxParticles": 40, "lifetime": 2})", 0.1f, 40},
        EmissionCase{"NotPlayedOnShowStaysEmpty", R"({"burst": 12, "playOnShow": false})", 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticlePlayback, PlayStopAndShowingAgain) {
    Effect fx(R"({"burst": 6, "rate": 10, "duration": 1, "lifetime": 5, "playOnShow": false})");
    fx.system->Play();
    // No frame has run yet, so Play itself must emit the burst.
    EXPECT_EQ(fx.Live(), 6);
    fx.Run(0.5f);
    fx.system->Stop();
    const int afterStop = fx.Live();
    // The burst of 6 plus half a second at 10 per second gives 11, and a lifetime of 5 s means
    // none has died.
    EXPECT_EQ(afterStop, 11);
    fx.Run(0.5f);
    EXPECT_EQ(fx.Live(), afterStop);  // stopped: nothing new, nothing lost yet
    fx.system->Play();                // a new cycle adds its burst to those alive
    EXPECT_EQ(fx.Live(), afterStop + 6);
}

TEST(ParticlePlayback, ShowingAgainStartsAFreshBurstWhereTheEffectNowIs) {
    // With no speed and a radius of 0 the particles stay on x and z where they were emitted, so
    // their position tells where the burst took place.
    Effect fx(R"({"burst": 8, "lifetime": 5, "speed": 0, "shape": {"type": "sphere", "radius": 0}})");
    fx.Run(0.2f);
    fx.node->SetActive(false);  // back to the pool
    fx.Run(0.2f);
    fx.node->SetPosition({5, 0, 7});
    fx.node->SetActive(true);  // taken out again somewhere else
    fx.Run(1.0f / 60.0f);
    // The first eight would live for 5 s and only about 0.4 s has passed. Exactly 8 therefore
    // means that the old ones were dropped, not merely joined by the new burst.
    ASSERT_EQ(fx.Live(), 8);
    for (const Particle& p : fx.system->Particles()) {
        EXPECT_NEAR(p.position.x, 5, 1e-4f);
        EXPECT_NEAR(p.position.z, 7, 1e-4f);
    }
}

TEST(ParticlePlayback, PlayBeforeTheEffectWasEverShownIsHarmless) {
    // Passing false leaves the node hidden from its creation on, so Play is called on an effect
    // that has never been active.
    Effect fx(R"({"burst": 3, "playOnShow": false})", false);
    fx.system->Play();
    fx.Run(0.1f);
    EXPECT_EQ(fx.Live(), 0);
}

struct ShapeCase {
    const char* name;
    const char* shape;
    // The second argument receives the particle's velocity. At speed 1 that is a unit vector, so
    // its y can be compared directly with the cosine of an angle.
    bool (*fits)(Vec3 offset, Vec3 direction);
};

class EmitterShapes : public testing::TestWithParam<ShapeCase> {};

// Every particle starts inside the shape (radius 2, scaled by 0.5 on x) and flies the way it opens.
TEST_P(EmitterShapes, StartParticlesInsideTheShape) {
    const std::string fields = std::string(R"({"burst": 300, "lifetime": 5, "speed": 1, "shape": )") +
                               GetParam().shape + "}";
    Effect fx(fields.c_str());
    fx.node->SetPosition({10, 1, 0});
    // The constructor has already shown the effect at the origin. Clearing and playing again after
    // the move makes the 300 particles start from the new position, which the offsets below are
    // measured from.
    fx.system->Clear();
    fx.system->Play();
    ASSERT_EQ(fx.Live(), 300);
    for (const Particle& p : fx.system->Particles()) {
        const Vec3 offset = p.position - Vec3{10, 1, 0};
        EXPECT_TRUE(GetParam().fits(offset, p.velocity)) << offset.x << ", " << offset.y << ", " << offset.z;
    }
}

// The half axes are 1, 2 and 2, because the radius of 2 is halved on x. The bound sits slightly
// above 1 to absorb rounding.
bool InEllipsoid(Vec3 o) { return (o.x / 1) * (o.x / 1) + (o.y / 2) * (o.y / 2) + (o.z / 2) * (o.z / 2) <= 1.0001f; }

// For the cone, 0.5236 is 30 degrees in radians, so a unit velocity inside it has a y of at least
// about 0.866. Cone and circle both start their particles in the flat disc, and differ in where
// they fly.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EmitterShapes,
    testing::Values(
        ShapeCase{"Sphere", R"({"type": "sphere", "radius": 2, "scale": [0.5, 1, 1]})",
                  [](Vec3 o, Vec3) { return InEllipsoid(o); }},
        ShapeCase{"HemisphereOpensUp", R"({"type": "hemisphere", "radius": 2, "scale": [0.5, 1, 1]})",
                  [](Vec3 o, Vec3 v) { return InEllipsoid(o) && o.y >= -1e-5f && v.y >= -1e-5f; }},
        ShapeCase{"CircleLiesFlat", R"({"type": "circle", "radius": 2, "scale": [0.5, 1, 1]})",
                  [](Vec3 o, Vec3 v) { return InEllipsoid(o) && std::fabs(o.y) < 1e-5f && std::fabs(v.y) < 1e-5f; }},
        ShapeCase{"ConeOpensUpWithinItsAngle", R"({"type": "cone", "radius": 2, "angle": 30, "scale": [0.5, 1, 1]})",
                  [](Vec3 o, Vec3 v) { return InEllipsoid(o) && std::fabs(o.y) < 1e-5f && v.y >= std::cos(0.5236f) - 1e-4f; }},
        ShapeCase{"BoxFillsItsScale", R"({"type": "box", "scale": [1, 2, 4]})",
                  [](Vec3 o, Vec3 v) {
                      // A box's scale is its full size, so 1, 2 and 4 give half extents of 0.5, 1
                      // and 2, and its particles fly straight up.
                      return std::fabs(o.x) <= 0.5001f && std::fabs(o.y) <= 1.0001f && std::fabs(o.z) <= 2.0001f && v.y > 0.999f;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleLife, SizeColourAndGravityChangeOverALife) {
    // Both ends of the start colour are equal, so picking a colour between them cannot change the
    // result.
    Effect fx(R"({"burst": 1, "lifetime": 2, "speed": 0, "startSize": 0.5, "sizeOverLife": [1, 3], "shape": {"radius": 0},
                 "startColor": ["#FF000080", "#FF000080"], "fadeOut": true, "gravity": 10})");
    fx.Run(1, 1.0f / 128);
    ASSERT_EQ(fx.Live(), 1);
    const Particle& p = fx.system->Particles()[0];
    // One second is half of the 2 s life. The size factor is then midway between 1 and 3, giving
    // 0.5 * 2 = 1, and fading halves the starting alpha of 128/255 to about 0.25.
    EXPECT_NEAR(p.size, 0.5f * 2, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f * (128 / 255.0f), 0.01f);
    EXPECT_NEAR(p.color.r, 1, 1e-5f);
    EXPECT_NEAR(p.position.y, -5, 0.05f);  // half g t^2
}

TEST(ParticleLife, GameCodeSetsStartSizeAndShapeScale) {
    Effect fx(R"({"burst": 20, "lifetime": 5, "startSize": [1, 2], "playOnShow": false})");
    // A single value replaces the whole range of 1 to 2 read from the fields, so the particles
    // must all start at exactly 3.2.
    fx.system->SetStartSize(4 * 0.8f);
    fx.system->SetShapeScale({3, 1, 3});
    EXPECT_FLOAT_EQ(fx.system->StartSize(), 3.2f);
    EXPECT_EQ(fx.system->ShapeScale(), (Vec3{3, 1, 3}));
    fx.system->Play();
    for (const Particle& p : fx.system->Particles()) EXPECT_FLOAT_EQ(p.startSize, 3.2f);
}

TEST(ParticleLife, BadFieldsAreLoggedAndGetDefaults) {
    // The capture has to exist before the effect, because the messages are logged while the
    // constructor reads the fields.
    LogCapture log;
    Effect fx(R"({"burst": 2, "lifetime": 0, "shape": {"type": "donut"}, "startColor": ["#12", "#FFFFFF"]})");
    EXPECT_EQ(fx.system->Shape(), EmitterShape::Sphere);
    EXPECT_TRUE(log.Contains("donut"));
    EXPECT_TRUE(log.Contains("lifetime"));
    EXPECT_TRUE(log.Contains("#12"));
    fx.Run(0.5f);
    EXPECT_EQ(fx.Live(), 2);  // a lifetime of 0 became 1 s
}

TEST(ParticleLife, SteadyStateAllocatesNothing) {
    Effect fx(R"({"burst": 10, "rate": 200, "loop": true, "duration": 1, "lifetime": [0.2, 0.6]})");
    // Two full cycles pass first. The longest lifetime is 0.6 s, so births and deaths have settled
    // and any buffers have grown before the count is taken.
    fx.Run(2);
    const std::size_t before = testalloc::Count();
    fx.Run(3);
    EXPECT_EQ(testalloc::Count(), before);
    EXPECT_GT(fx.Live(), 0);
}

}  // namespace

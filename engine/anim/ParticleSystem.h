// ParticleSystem: a small emitter of a fixed capacity, simulated in world space in frame step 6; the
// renderer draws its Particles() as camera-facing quads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class EmitterShape { Sphere, Hemisphere, Circle, Cone, Box };

struct Particle {
    Vec3 position{};  // world
    Vec3 velocity{};  // world units per second
    float age = 0, lifetime = 1;
    float startSize = 1, size = 1;  // size: world units, current
    Color startColor{}, color{};    // color: current, faded
};

// Bursts and a rate, random lifetime, speed, size and colour, size over life, fade, gravity, an
// emitter shape; no allocation after creation. Template fields: "duration" (1), "loop" (false), "playOnShow" (true), "burst" (0), "rate" (0 per
// second), "lifetime" [min, max] (1), "speed" [min, max] (1), "startSize" [min, max] or a number (1),
// "startColor" [a, b] ("#FFFFFF"), "fadeOut" (true), "sizeOverLife" [start, end] ([1, 1]), "gravity"
// (0, units/s^2 pulling down), "shape": { "type" ("sphere"), "radius" (1), "scale" [x, y, z] (1),
// "angle" (25 degrees, cone) }, "sprite" ("circle"), "maxParticles" (burst + rate x longest lifetime,
// at least 1, at most 4096). Shapes open toward the node's local +y (hemisphere, cone, box) or lie in
// its x-z plane (circle); they follow the node's world position, rotation and scale.
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    // Starts an emission cycle from its beginning (the burst comes at once); live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Stops and removes every particle.
    void Clear();

    float StartSize() const { return startSize_[1]; }  // the upper end of the range
    void SetStartSize(float size) { startSize_[0] = startSize_[1] = size; }
    Vec3 ShapeScale() const { return shapeScale_; }
    void SetShapeScale(Vec3 scale) { shapeScale_ = scale; }
    EmitterShape Shape() const { return shape_; }
    const std::string& Sprite() const { return sprite_; }
    int Capacity() const { return static_cast<int>(particles_.size()); }

    // The live particles, read-only, in no particular order.
    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<size_t>(count_)}; }

    // Frame step 6: plays on becoming visible (playOnShow), emits, moves and ages the particles.
    void Advance(float deltaTime);

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Emit(int count);
    void EmitOne(const Mat4& world);
    void Simulate(float deltaTime);
    float Random01();
    float RandomRange(const float range[2]) { return range[0] + (range[1] - range[0]) * Random01(); }

    // authored
    float duration_ = 1;
    bool loop_ = false;
    bool playOnShow_ = true;
    int burst_ = 0;
    float rate_ = 0;
    float lifetime_[2] = {1, 1};
    float speed_[2] = {1, 1};
    float startSize_[2] = {1, 1};
    Color startColor_[2] = {Color::White(), Color::White()};
    bool fadeOut_ = true;
    float sizeOverLife_[2] = {1, 1};
    float gravity_ = 0;
    EmitterShape shape_ = EmitterShape::Sphere;
    float radius_ = 1;
    Vec3 shapeScale_ = Vec3::One();
    float angle_ = 25;
    std::string sprite_ = "circle";
    int maxParticles_ = 0;  // 0: derived from the emission

    // running
    std::vector<Particle> particles_;  // sized once at creation; the first count_ are alive
    int count_ = 0;
    bool emitting_ = false;
    bool wasShown_ = false;
    float time_ = 0;
    float toEmit_ = 0;  // fractional particles owed by the rate
    std::uint32_t random_ = 0;
};

}  // namespace engine

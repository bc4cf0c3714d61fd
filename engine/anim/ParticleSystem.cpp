/*
 * Simulates particles in world space in a pool that OnCreate sizes once from the fields, so the
 * fields must be read before it. AnimationSystem holds the component from OnCreate to OnDestroy.
 * Advance first ages and moves the live particles, then emits new ones, so a newborn starts the
 * frame's drawing at its birth point with age 0. The live ones fill the front of the pool up to
 * count_: emission appends there, and a death moves the last one into the gap.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/math/Portable.h"

namespace engine {

namespace {

constexpr int kMaxCapacity = 4096;
constexpr float kTwoPi = 6.2831853f;
// Shared by all emitters and stepped at each creation, so emitters created one after another start
// from different random states.
std::uint32_t seedCounter = 0x9E3779B9u;

bool ReadShape(const std::string& name, EmitterShape& out) {
    if (name == "sphere") out = EmitterShape::Sphere;
    else if (name == "hemisphere") out = EmitterShape::Hemisphere;
    else if (name == "circle") out = EmitterShape::Circle;
    else if (name == "cone") out = EmitterShape::Cone;
    else if (name == "box") out = EmitterShape::Box;
    else return false;
    return true;
}

}  // namespace

void ParticleSystem::ReadFields(const nlohmann::json& f) {
    duration_ = FieldValue(f, "duration", duration_);
    loop_ = FieldValue(f, "loop", loop_);
    playOnShow_ = FieldValue(f, "playOnShow", playOnShow_);
    burst_ = std::max(0, FieldValue(f, "burst", burst_));
    rate_ = std::max(0.0f, FieldValue(f, "rate", rate_));
    ReadRange(f, "lifetime", lifetime_, "ParticleSystem");
    ReadRange(f, "speed", speed_, "ParticleSystem");
    ReadRange(f, "startSize", startSize_, "ParticleSystem");
    ReadRange(f, "sizeOverLife", sizeOverLife_, "ParticleSystem");
    if (const auto it = f.find("startColor"); it != f.end()) {
        if (it->is_string()) {
            startColor_[0] = startColor_[1] = ReadColor(f, "startColor", Color::White(), "ParticleSystem");
        } else {
            // A pair counts only if both entries are strings; another shape leaves both ends as
            // they were. A text that does not parse turns only its own end white.
            const bool twoTexts = it->is_array() && it->size() == 2 && (*it)[0].is_string() && (*it)[1].is_string();
            if (!twoTexts) NoteWrongType("startColor", *it);
            for (int i = 0; i < 2 && twoTexts; ++i) {
                const std::string text = (*it)[static_cast<size_t>(i)].get<std::string>();
                const std::optional<Color> color = ParseColor(text);
                if (!color) Log::Warning("ParticleSystem: \"startColor\" \"{0}\" is not a colour; using white", text);
                startColor_[i] = color.value_or(Color::White());
            }
        }
    }
    fadeOut_ = FieldValue(f, "fadeOut", fadeOut_);
    gravity_ = FieldValue(f, "gravity", gravity_);
    if (const auto it = f.find("shape"); it != f.end()) {
        const std::string type = FieldValue(*it, "type", std::string("sphere"));
        if (!ReadShape(type, shape_)) Log::Warning("ParticleSystem: unknown shape \"{0}\"; using sphere", type);
        radius_ = FieldValue(*it, "radius", radius_);
        shapeScale_ = ReadVec3(*it, "scale", shapeScale_, "ParticleSystem");
        angle_ = FieldValue(*it, "angle", angle_);
    }
    sprite_ = FieldValue(f, "sprite", sprite_);
    maxParticles_ = FieldValue(f, "maxParticles", maxParticles_);
    // Simulate divides by the lifetime, so neither end may be zero or below. One bad end raises
    // both to at least 1: [0, 0.5] becomes [1, 1] and [0, 3] becomes [1, 3].
    if (lifetime_[0] <= 0 || lifetime_[1] <= 0) {
        Log::Warning("ParticleSystem: a lifetime must be above 0; using 1 s");
        lifetime_[0] = std::max(lifetime_[0], 1.0f);
        lifetime_[1] = std::max(lifetime_[1], 1.0f);
    }
    // The division in OnCreate and the fmod in Advance need a duration above zero.
    if (duration_ <= 0) duration_ = 1;
}

void ParticleSystem::OnCreate() {
    int capacity = maxParticles_;
    if (capacity <= 0) {
        const float longest = std::max(lifetime_[0], lifetime_[1]);
        // Bursts of several cycles can be alive together in a loop. Burst 10, rate 5, lifetime 2
        // and duration 1 give 10 x 3 + 5 x 2 + 1 = 41 places; without the loop, 10 + 5 x 1 + 1 =
        // 16.
        const float cycles = loop_ ? 1 + longest / duration_ : 1;
        capacity = static_cast<int>(std::ceil(burst_ * cycles + rate_ * std::min(longest, loop_ ? longest : duration_))) + 1;
    }
    particles_.assign(static_cast<size_t>(std::clamp(capacity, 1, kMaxCapacity)), Particle{});
    count_ = 0;
    emitting_ = false;
    wasShown_ = false;
    seedCounter = seedCounter * 1664525u + 1013904223u;
    // Random01 would return 0 forever from a zero state; setting the lowest bit rules that out.
    random_ = seedCounter | 1u;
    AnimationSystem::Instance().Add(this);
}

void ParticleSystem::OnDestroy() { AnimationSystem::Instance().Remove(this); }

void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0;
    toEmit_ = 0;
    if (!particles_.empty()) Emit(burst_);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    emitting_ = false;
    count_ = 0;
}

void ParticleSystem::Advance(float deltaTime) {
    const bool shown = GetNode()->ActiveInHierarchy();
    if (!shown) {
        // Hidden particles freeze instead of ageing, and the next visible frame counts as a new
        // showing.
        wasShown_ = false;
        return;
    }
    if (!wasShown_) {
        wasShown_ = true;
        if (playOnShow_) {
            Clear();  // what was alive when it was hidden is stale now
            Play();
        }
    }
    Simulate(deltaTime);
    if (!emitting_) return;
    time_ += deltaTime;
    float emitTime = deltaTime;
    if (time_ >= duration_) {
        if (loop_) {
            time_ = std::fmod(time_, duration_);
            Emit(burst_);
        } else {
            // Only the part of the frame before the end emits: with duration 1, a 0.25 s step from
            // 0.9 reaches 1.15, so 0.10 s is left to emit.
            emitTime -= time_ - duration_;
            emitting_ = false;
        }
    }
    toEmit_ += rate_ * std::max(0.0f, emitTime);
    // The fraction is carried over, so low rates still emit: 2.5 owed gives 2 now and keeps 0.5.
    const int whole = static_cast<int>(toEmit_);
    toEmit_ -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Mat4& world = GetNode()->LocalToWorld();
    // A full pool drops the rest for good, since Advance has already taken them off toEmit_.
    for (int i = 0; i < count && count_ < Capacity(); ++i) EmitOne(world);
}

void ParticleSystem::EmitOne(const Mat4& world) {
    // A point of the shape and a direction, in the node's space; +y is the opening of the shape.
    Vec3 local, dir;
    const float u = Random01(), v = Random01(), w = Random01();
    switch (shape_) {
        case EmitterShape::Sphere:
        case EmitterShape::Hemisphere: {
            // A height drawn evenly spreads directions evenly over the sphere; drawing an even
            // polar angle would crowd the poles.
            const float y = shape_ == EmitterShape::Sphere ? 2 * u - 1 : u;
            const float ring = std::sqrt(std::max(0.0f, 1 - y * y)), a = kTwoPi * v;
            dir = {ring * portable::Cos(a), y, ring * portable::Sin(a)};
            // The cube root fills the volume evenly, as the volume inside a radius grows with its
            // cube; the flat shapes use a square root for the same reason.
            local = dir * (radius_ * portable::Cbrt(w));
            break;
        }
        case EmitterShape::Circle: {
            const float a = kTwoPi * u;
            dir = {portable::Cos(a), 0, portable::Sin(a)};
            local = dir * (radius_ * std::sqrt(v));
            break;
        }
        case EmitterShape::Cone: {
            const float a = kTwoPi * u, r = radius_ * std::sqrt(v);
            local = {r * portable::Cos(a), 0, r * portable::Sin(a)};
            // Spread from straight up at the centre to the full angle at the rim.
            const float tilt = angle_ * kDegToRad * (radius_ > 0 ? r / radius_ : w);
            dir = {portable::Sin(tilt) * portable::Cos(a), portable::Cos(tilt), portable::Sin(tilt) * portable::Sin(a)};
            break;
        }
        case EmitterShape::Box:
            local = {u - 0.5f, v - 0.5f, w - 0.5f};
            dir = {0, 1, 0};
            break;
    }
    local = Vec3::Scale(local, shapeScale_);
    // Only the rotation and scale part of the matrix applies to a direction. Normalizing then
    // keeps the node's scale out of the speed.
    const Vec3 worldDir = Vec3{world.m[0] * dir.x + world.m[4] * dir.y + world.m[8] * dir.z,
                               world.m[1] * dir.x + world.m[5] * dir.y + world.m[9] * dir.z,
                               world.m[2] * dir.x + world.m[6] * dir.y + world.m[10] * dir.z}
                              .Normalized();
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.position = world.MultiplyPoint(local);
    p.velocity = worldDir * RandomRange(speed_);
    p.age = 0;
    p.lifetime = RandomRange(lifetime_);
    p.startSize = RandomRange(startSize_);
    p.size = p.startSize * sizeOverLife_[0];
    p.startColor = Color::Lerp(startColor_[0], startColor_[1], Random01());
    p.color = p.startColor;
}

void ParticleSystem::Simulate(float deltaTime) {
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The index stays put, because the particle moved here has not been aged this frame.
            // If the dying one is itself the last, the copy changes nothing and the loop ends.
            p = particles_[static_cast<size_t>(--count_)];  // the last live one takes its place
            continue;
        }
        p.velocity.y -= gravity_ * deltaTime;
        p.position += p.velocity * deltaTime;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * (sizeOverLife_[0] + (sizeOverLife_[1] - sizeOverLife_[0]) * life);
        // Starting from the birth colour each frame keeps the fade from multiplying up over
        // frames.
        p.color = p.startColor;
        if (fadeOut_) p.color.a = p.startColor.a * (1 - life);
        ++i;
    }
}

float ParticleSystem::Random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up to 1.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine

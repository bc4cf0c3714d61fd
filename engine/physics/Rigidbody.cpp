/*
 * Moves a node in two phases. Integrate updates velocity_ and stores a destination in target_
 * without touching the node, and MoveToTarget applies it, which lets a step integrate its bodies
 * before any node moves. Call MoveToTarget only after Integrate returned true; otherwise target_
 * is left from an earlier step.
 */
#include "engine/physics/Rigidbody.h"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 9> kConstraintNames{{
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// ORs the named flags together, so order and repeats do not matter: FreezePositionX with
// FreezePositionZ gives 2 | 8 = 10. A bad entry is skipped and the rest still count.
RigidbodyConstraints ReadConstraints(const nlohmann::json& list) {
    RigidbodyConstraints result = RigidbodyConstraints::None;
    for (const auto& entry : list) {
        if (!entry.is_string()) {
            NoteWrongType("constraints", entry);
            continue;
        }
        const std::string name = entry.get<std::string>();
        bool known = false;
        for (const auto& [flagName, flag] : kConstraintNames)
            if (flagName == name) { result = result | flag; known = true; }
        if (!known) Log::Warning("Rigidbody: unknown constraint \"{0}\" ignored", name);
    }
    return result;
}

}  // namespace

bool Rigidbody::Integrate(float dt, Vec3 gravity) {
    if (isKinematic_) return false;
    // The position below uses this new velocity: from rest, with gravity -9.81 and dt 0.02, y
    // velocity becomes -0.1962 and the target lies 0.003924 lower.
    if (useGravity_) velocity_ += gravity * dt;
    // Zeroed after gravity is added, so a frozen axis cannot store up speed that would be released
    // when its flag is cleared.
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionX)) velocity_.x = 0;
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionY)) velocity_.y = 0;
    if (HasFlag(constraints_, RigidbodyConstraints::FreezePositionZ)) velocity_.z = 0;
    // A body at rest leaves its node alone, so game code and tweens may place it freely.
    if (velocity_ == Vec3::Zero()) return false;
    target_ = GetNode()->Position() + velocity_ * dt;
    return true;
}

void Rigidbody::MoveToTarget() { GetNode()->SetPosition(target_); }

void Rigidbody::ReadFields(const nlohmann::json& fields) {
    useGravity_ = FieldValue(fields, "useGravity", useGravity_);
    isKinematic_ = FieldValue(fields, "isKinematic", isKinematic_);
    mass_ = FieldValue(fields, "mass", mass_);
    // A list that is present replaces the old flags rather than adding to them, so an empty one
    // clears them.
    if (const auto it = fields.find("constraints"); it != fields.end()) constraints_ = ReadConstraints(*it);
}

void Rigidbody::OnCreate() { PhysicsWorld::Instance().Add(this); }
// The world keeps raw pointers, so a body must leave before its memory goes.
void Rigidbody::OnDestroy() { PhysicsWorld::Instance().Remove(this); }

}  // namespace engine

// Rigidbody: a body the physics step moves by its velocity and gravity, in world space, within its
// freeze constraints. There is no solver: bodies never collide with each other or with the ground.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Freeze flags; combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) == static_cast<std::uint8_t>(flag);
}

// Kinematic bodies are left to the game, and so is a body at rest (tweens may place it). Bodies do not
// turn: the rotation flags are kept for the game to set. With no ground contact, "NoCol" needs no rule.
// Template fields: "useGravity" (true), "isKinematic" (false), "mass" (1), "constraints" (a list of
// flag names, e.g. ["FreezeRotation", "FreezePositionY"]).
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    void SetVelocity(Vec3 v) { velocity_ = v; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on) { isKinematic_ = on; }
    float Mass() const { return mass_; }
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c) { constraints_ = c; }

    // One fixed step of `dt` seconds with `gravity` (units/s^2): the new velocity, and where the body
    // goes (world space, from where it is before any body of the step moves). False when it stays.
    bool Integrate(float dt, Vec3 gravity);
    // Puts the node where the last Integrate sent it.
    void MoveToTarget();

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Vec3 velocity_{};
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float mass_ = 1;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec3 target_{};
};

}  // namespace engine

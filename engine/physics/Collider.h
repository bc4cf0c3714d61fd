// Colliders: the shapes the physics step tests. A BoxCollider may be a trigger that reports the
// other colliders overlapping it; a MeshCollider holds a generated mesh (the ground) for queries.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{}, max{};
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

class TriggerListener;

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on) { isTrigger_ = on; }
    // The world-space box around the shape as its node is placed now.
    virtual Bounds WorldBounds() const = 0;
    bool IsBox() const { return box_; }
    // The trigger listener that its node's component `index` is, or nullptr. Asked for every contact
    // of every step, so the answers are kept until the node's components change.
    TriggerListener* ListenerAt(std::size_t index);

protected:
    Collider() = default;
    // A copy is a fresh collider: the authored fields only, no contacts.
    Collider(const Collider& other) : Component(other), box_(other.box_), isTrigger_(other.isTrigger_) {}
    void OnCreate() override;
    void OnDestroy() override;
    bool box_ = false;  // a BoxCollider: what triggers report

private:
    friend class PhysicsWorld;
    struct Contact {
        Collider* other;
        bool seen;  // overlapping in the current step
    };
    bool isTrigger_ = false;
    std::vector<Contact> contacts_;  // a trigger's current overlaps, in the order they began
    std::vector<TriggerListener*> listeners_;  // per component of the node, as of listenersVersion_
    const Node* listenersOf_ = nullptr;
    std::uint64_t listenersVersion_ = 0;
};

// Template fields: "center" [x, y, z] (0), "size" [x, y, z] (1), "isTrigger" (false); node-local.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    BoxCollider() { box_ = true; }
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 c) { center_ = c; }
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 s) { size_ = s; }
    Bounds WorldBounds() const override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    Vec3 center_{};
    Vec3 size_ = Vec3::One();
};

// Holds a mesh owned by someone else (who keeps it alive while set); vertices are node-local.
// No template fields: its mesh is generated at run time.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    const TriangleMesh* SharedMesh() const { return mesh_; }
    void SetSharedMesh(const TriangleMesh* mesh) { mesh_ = mesh; }
    // Empty bounds at the node when there is no mesh.
    Bounds WorldBounds() const override;

private:
    const TriangleMesh* mesh_ = nullptr;
};

}  // namespace engine

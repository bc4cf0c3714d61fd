/*
 * Registers colliders with the physics world between OnCreate and OnDestroy, and computes the
 * world boxes its trigger step tests for overlap. Box and mesh each reduce to a node-local centre
 * and half extents, which one helper carries through the node's matrix. Each collider also caches
 * which of its node's components listen for triggers, for lookup by index while contacts are
 * reported.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

namespace {

// The world box around a node-local box: the centre moves with the matrix, the half extents spread
// over the axes by the absolute values of its columns.
Bounds TransformBox(const Mat4& m, Vec3 center, Vec3 half) {
    const Vec3 c = m.MultiplyPoint(center);
    Vec3 e;
    // A box with half extents of 1, turned 45 degrees about z, gets 0.7071 + 0.7071 = 1.4142 in x.
    e.x = std::fabs(m.m[0]) * half.x + std::fabs(m.m[4]) * half.y + std::fabs(m.m[8]) * half.z;
    e.y = std::fabs(m.m[1]) * half.x + std::fabs(m.m[5]) * half.y + std::fabs(m.m[9]) * half.z;
    e.z = std::fabs(m.m[2]) * half.x + std::fabs(m.m[6]) * half.y + std::fabs(m.m[10]) * half.z;
    return {c - e, c + e};
}

}  // namespace

TriggerListener* Collider::ListenerAt(std::size_t index) {
    const Node* node = GetNode();
    const auto& components = node->Components();
    if (listenersOf_ != node || listenersVersion_ != node->SubtreeVersion() || listeners_.size() != components.size()) {
        listeners_.clear();
        // Components that aren't listeners keep a nullptr entry, so indices here match those of
        // the node's components.
        for (const auto& c : components) listeners_.push_back(dynamic_cast<TriggerListener*>(c.get()));
        listenersOf_ = node;
        listenersVersion_ = node->SubtreeVersion();
    }
    return index < listeners_.size() ? listeners_[index] : nullptr;
}

void Collider::OnCreate() {
    listeners_.reserve(GetNode()->Components().size());  // its answers kept without allocating later
    PhysicsWorld::Instance().Add(this);
}
// Remove also clears this collider from the contacts of other triggers, which hold raw pointers to
// it.
void Collider::OnDestroy() { PhysicsWorld::Instance().Remove(this); }

Bounds BoxCollider::WorldBounds() const {
    // A negative size would otherwise put min above max and break the overlap test.
    const Vec3 half{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f, std::fabs(size_.z) * 0.5f};
    return TransformBox(GetNode()->LocalToWorld(), center_, half);
}

void BoxCollider::ReadFields(const nlohmann::json& fields) {
    center_ = ReadVec3(fields, "center", center_, "BoxCollider");
    size_ = ReadVec3(fields, "size", size_, "BoxCollider");
    SetIsTrigger(FieldValue(fields, "isTrigger", IsTrigger()));
}

Bounds MeshCollider::WorldBounds() const {
    const Mat4& m = GetNode()->LocalToWorld();
    if (!mesh_ || mesh_->vertices.empty()) {
        const Vec3 p = m.Translation();
        return {p, p};
    }
    // Scans all vertices on every call, so the cost grows with the mesh. Under rotation the result
    // bounds the local box, and may be looser than the mesh itself.
    Vec3 lo = mesh_->vertices.front(), hi = lo;
    for (const Vec3& v : mesh_->vertices) {
        lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
        hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
    }
    return TransformBox(m, (lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

}  // namespace engine

// HoleCreate: a hole that moves on its own. When created it cuts the hole polygon out of the ground
// polygon and builds the ground's mesh collider; whenever its node moves or is scaled it follows and
// cuts again (checked once a frame). The hole view uses the same two cutting steps.
// Template fields: "hole", "ground", "meshCollider" (node paths below this node or from the scene root),
// "scale" (1).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
class MeshCollider;
class PolygonCollider2D;
}  // namespace engine

class HoleCreate : public engine::ComponentOf<HoleCreate> {
public:
    static constexpr const char* kTypeName = "HoleCreate";

    engine::PolygonCollider2D* hole2DColider = nullptr;
    engine::PolygonCollider2D* ground2DColider = nullptr;
    engine::MeshCollider* generateMeshColider = nullptr;
    std::unique_ptr<engine::TriangleMesh> generateMesh;
    float scale = 1;

    HoleCreate() = default;
    HoleCreate(const HoleCreate& other)
        : ComponentOf(other), scale(other.scale), holePath_(other.holePath_), groundPath_(other.groundPath_),
          meshPath_(other.meshPath_) {}
    void ReadFields(const nlohmann::json& fields) override;

    // The hole's outline, through its node's transform, becomes the ground polygon's second path.
    static void MakeHole2D(const engine::PolygonCollider2D& hole, engine::PolygonCollider2D& ground);
    // A new mesh of the ground polygon for the collider; the old one goes once the collider let go.
    static void Make3DMeshColider(const engine::PolygonCollider2D& ground, engine::MeshCollider* collider,
                                  std::unique_ptr<engine::TriangleMesh>& mesh);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Recut();
    std::string holePath_, groundPath_, meshPath_;
    engine::Vec3 lastPosition_{};
    engine::Vec3 lastScale_{};
};

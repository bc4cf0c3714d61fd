/*
 * Keeps a hole cut in the ground where a moving node stands. The cut is made flat, as a second
 * path in the ground's 2D polygon, and that polygon is then turned into the mesh of a 3D collider.
 * OnCreate finds the nodes and makes the first cut; OnUpdate moves the hole polygon after this
 * node and cuts again through Recut, which does nothing unless both polygons were found.
 */
#include "scene/HoleCreate.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider2D.h"

using engine::Node;
using engine::Vec3;

namespace {

Node* FindFrom(Node* self, const std::string& path) {
    if (path.empty()) return nullptr;
    if (Node* below = self->Find(path)) return below;
    return engine::Scene::Active() ? engine::Scene::Active()->Find(path) : nullptr;
}

}  // namespace

void HoleCreate::ReadFields(const nlohmann::json& fields) {
    holePath_ = engine::FieldValue(fields, "hole", holePath_);
    groundPath_ = engine::FieldValue(fields, "ground", groundPath_);
    meshPath_ = engine::FieldValue(fields, "meshCollider", meshPath_);
    scale = engine::FieldValue(fields, "scale", scale);
}

void HoleCreate::MakeHole2D(const engine::PolygonCollider2D& hole, engine::PolygonCollider2D& ground) {
    if (hole.PathCount() == 0) return;
    const engine::Mat4& toWorld = hole.GetNode()->LocalToWorld();
    std::vector<engine::Vec2> points;
    for (const engine::Vec2 p : hole.GetPath(0)) {
        // World coordinates go into the ground's path as they are, so the hole lands in place only
        // while the ground polygon's node has no offset, turn or scale of its own.
        const Vec3 q = toWorld.MultiplyPoint({p.x, p.y, 0});
        points.push_back({q.x, q.y});
    }
    // Path 0 stays the outline; path 1 is overwritten each time, so old holes don't pile up.
    ground.SetPathCount(2);
    ground.SetPath(1, std::move(points));
}

void HoleCreate::Make3DMeshColider(const engine::PolygonCollider2D& ground, engine::MeshCollider* collider,
                                   std::unique_ptr<engine::TriangleMesh>& mesh) {
    std::unique_ptr<engine::TriangleMesh> made = ground.CreateMesh(true, true);
    // The collider gets the new mesh before the move below frees the old one; the other way round
    // it would point at a freed mesh.
    if (collider) collider->SetSharedMesh(made.get());
    mesh = std::move(made);
}

void HoleCreate::OnCreate() {
    Node* self = GetNode();
    Node* holeNode = FindFrom(self, holePath_);
    Node* groundNode = FindFrom(self, groundPath_);
    Node* meshNode = FindFrom(self, meshPath_);
    hole2DColider = holeNode ? holeNode->GetComponent<engine::PolygonCollider2D>() : nullptr;
    ground2DColider = groundNode ? groundNode->GetComponent<engine::PolygonCollider2D>() : nullptr;
    generateMeshColider = meshNode ? meshNode->GetComponent<engine::MeshCollider>() : nullptr;
    if (!hole2DColider || !ground2DColider)
        engine::Log::Error("HoleCreate on {0} needs a hole and a ground polygon: it cuts nothing", self->Name());
    lastPosition_ = self->Position();
    lastScale_ = self->LocalScale();
    Recut();
}

void HoleCreate::OnUpdate() {
    Node* self = GetNode();
    const Vec3 position = self->Position();
    const Vec3 localScale = self->LocalScale();
    if (position == lastPosition_ && localScale == lastScale_) return;
    lastPosition_ = position;
    lastScale_ = localScale;
    if (hole2DColider) {
        // The world's x and z are the polygon's x and y: a node at (3, 0, 5) puts it at (3, 5, 0).
        hole2DColider->GetNode()->SetPosition({position.x, position.z, 0});
        hole2DColider->GetNode()->SetLocalScale(localScale * scale);
    }
    Recut();
}

void HoleCreate::Recut() {
    if (!hole2DColider || !ground2DColider) return;
    MakeHole2D(*hole2DColider, *ground2DColider);
    Make3DMeshColider(*ground2DColider, generateMeshColider, generateMesh);
}

/*
 * Holds an outline as local x-y points and turns it into a new triangle mesh on request.
 * ReadFields and SetPath fill paths_; CreateMesh hands every path to Triangulate and places the
 * resulting points in 3-D by the node's transform. Nothing is cached, so a mesh already handed out
 * does not follow later changes.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Triangulate.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) { paths_.resize(static_cast<size_t>(std::max(count, 0))); }

// The reference points into paths_, so a later SetPath, SetPathCount or ReadFields can invalidate
// it.
const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vec2> kNone;
    if (index < 0 || index >= PathCount()) {
        Log::Warning("PolygonCollider2D: no path {0} (it has {1})", index, PathCount());
        return kNone;
    }
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) {
        Log::Warning("PolygonCollider2D: path index {0} refused", index);
        return;
    }
    if (index >= PathCount()) SetPathCount(index + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
}

std::unique_ptr<TriangleMesh> PolygonCollider2D::CreateMesh(bool useBodyPosition, bool useBodyRotation) const {
    auto mesh = std::make_unique<TriangleMesh>();
    const Triangulation fill = Triangulate(paths_);
    if (fill.indices.empty()) {
        Log::Warning("PolygonCollider2D on \"{0}\": the outline gives no mesh", GetNode() ? GetNode()->Name() : "");
        return mesh;
    }
    const Node* node = GetNode();
    // Scale applies whatever the two flags say, before rotation and position: with scale (2, 3,
    // 1), no rotation and position (10, 0, 0), point (1, 1) lands at (12, 3, 0).
    const Vec3 scale = node ? node->LossyScale() : Vec3::One();
    const Quat rotation = node && useBodyRotation ? node->Rotation() : Quat::Identity();
    const Vec3 position = node && useBodyPosition ? node->Position() : Vec3::Zero();
    mesh->vertices.reserve(fill.points.size());
    for (const Vec2& p : fill.points) mesh->vertices.push_back(rotation * Vec3{p.x * scale.x, p.y * scale.y, 0} + position);
    // Vertices were pushed in the order of fill.points, so the indices carry over unchanged.
    mesh->indices = fill.indices;
    mesh->version = 1;
    return mesh;
}

void PolygonCollider2D::ReadFields(const nlohmann::json& fields) {
    const auto it = fields.find("paths");
    if (it == fields.end()) return;
    // Parsed into a local first, so one bad point returns early and leaves the old paths whole.
    std::vector<std::vector<Vec2>> paths;
    for (const auto& path : *it) {
        std::vector<Vec2>& points = paths.emplace_back();
        for (const auto& point : path) {
            if (!AreNumbers(point, 2)) {
                NoteWrongType("paths", point);
                return;
            }
            points.push_back({point[0].get<float>(), point[1].get<float>()});
        }
    }
    paths_ = std::move(paths);
}

}  // namespace engine

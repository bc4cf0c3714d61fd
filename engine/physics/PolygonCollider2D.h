// PolygonCollider2D: a flat outline of one or more paths in its node's x-y plane (the first path the
// outer outline, the others holes in it), and the mesh that fills it, for cutting the ground.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

// Template fields: "paths": [[[x, y], ...], ...]. It takes no part in the trigger step.
class PolygonCollider2D : public ComponentOf<PolygonCollider2D> {
public:
    int PathCount() const { return static_cast<int>(paths_.size()); }
    // Grows with empty paths or drops the last ones.
    void SetPathCount(int count);
    // The points of path `index`; an empty path for an index out of range (logged).
    const std::vector<Vec2>& GetPath(int index) const;
    // Replaces path `index` (the path count grows to hold it).
    void SetPath(int index, std::vector<Vec2> points);

    // The filled outline as a 3-D mesh: every point (x, y) becomes the node-scaled (x, y, 0), turned
    // by the node's world rotation when useBodyRotation and moved by its world position when
    // useBodyPosition. A degenerate outline (fewer than three points, no area, NaN) is logged and
    // gives an empty mesh; a hole that does not lie inside the outline is logged and left out.
    std::unique_ptr<TriangleMesh> CreateMesh(bool useBodyPosition, bool useBodyRotation) const;

    void ReadFields(const nlohmann::json& fields) override;

private:
    std::vector<std::vector<Vec2>> paths_;
};

}  // namespace engine

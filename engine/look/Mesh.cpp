#include "engine/look/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The centre of the box around the positions: not the smallest sphere, but close and one pass each.
BoundingSphere Mesh::Bounds() const {
    if (boundsKnown_ && boundsVersion_ == version) return bounds_;
    BoundingSphere bounds;
    if (!positions.empty()) {
        Vec3 lo = positions.front(), hi = lo;
        for (const Vec3 p : positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        bounds.centre = (lo + hi) * 0.5f;
        float farthest = 0;
        for (const Vec3 p : positions) farthest = std::max(farthest, Vec3::Dot(p - bounds.centre, p - bounds.centre));
        bounds.radius = std::sqrt(farthest);
    }
    bounds_ = bounds;
    boundsVersion_ = version;
    boundsKnown_ = true;
    return bounds;
}

}  // namespace engine

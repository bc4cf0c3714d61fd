#include "engine/physics/Triangulate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Twice the signed area of (o, a, b), in double so that the sign of small turns is right.
double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {  // counter-clockwise a, b, c; edges included
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The path without non-finite input, repeated points and points on a straight line between their
// neighbours; empty when nothing with an area is left.
std::vector<Vec2> Clean(const std::vector<Vec2>& path, const char* what, int index) {
    for (const Vec2& p : path)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Warning("Triangulate: {0} {1} has a point that is not a number; left out", what, index);
            return {};
        }
    std::vector<Vec2> out;
    for (const Vec2& p : path)
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    for (bool changed = true; changed && out.size() >= 3;) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            const size_t n = out.size();
            if (Cross(out[(i + n - 1) % n], out[i], out[(i + 1) % n]) == 0) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (out.size() < 3 || SignedArea2(out) == 0) {
        Log::Warning("Triangulate: {0} {1} has no area; left out", what, index);
        return {};
    }
    return out;
}

// Whether two edges that share no point cross each other.
bool EdgesCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool CrossesItself(const std::vector<Vec2>& path) {
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (EdgesCross(path[i], path[(i + 1) % n], path[j], path[(j + 1) % n])) return true;
        }
    return false;
}

bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Strictly inside: not on the outline either (a hole touching the outline would split it).
bool HoleInside(const std::vector<Vec2>& outer, const std::vector<Vec2>& hole) {
    for (const Vec2& p : hole) {
        if (!InsidePolygon(outer, p)) return false;
        for (size_t i = 0; i < outer.size(); ++i)
            if (SegmentDistance(p, outer[i], outer[(i + 1) % outer.size()]) < 1e-6) return false;
    }
    return true;
}

// The outline as one ring of point indices that holes get bridged into, then clipped ear by ear.
class Ring {
public:
    explicit Ring(std::vector<Vec2>& points) : points_(points) {}

    void SetOutline(std::vector<std::uint32_t> ring) { ring_ = std::move(ring); }

    // Joins a clockwise hole to the ring through the ring point that its rightmost point sees.
    bool Bridge(const std::vector<std::uint32_t>& hole) {
        size_t m = 0;
        for (size_t i = 1; i < hole.size(); ++i)
            if (P(hole[i]).x > P(hole[m]).x) m = i;
        const Vec2 mp = P(hole[m]);
        const int at = VisiblePoint(mp);
        if (at < 0) return false;
        std::vector<std::uint32_t> merged;
        merged.reserve(ring_.size() + hole.size() + 2);
        merged.insert(merged.end(), ring_.begin(), ring_.begin() + at + 1);
        for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
        merged.push_back(ring_[static_cast<size_t>(at)]);
        merged.insert(merged.end(), ring_.begin() + at + 1, ring_.end());
        ring_ = std::move(merged);
        return true;
    }

    // Returns the number of ring points that could not be clipped (0 when the fill is complete).
    size_t Clip(std::vector<std::uint32_t>& out) {
        const size_t n = ring_.size();
        prev_.resize(n);
        next_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            prev_[i] = (i + n - 1) % n;
            next_[i] = (i + 1) % n;
        }
        size_t remaining = n, current = 0, stalled = 0;
        while (remaining > 3) {
            const size_t a = prev_[current], c = next_[current];
            const double turn = Cross(At(a), At(current), At(c));
            if (turn == 0 || IsEar(a, current, c)) {
                if (turn != 0) out.insert(out.end(), {ring_[a], ring_[current], ring_[c]});
                Unlink(current);
                --remaining;
                current = c;
                stalled = 0;
            } else {
                current = c;
                if (++stalled > remaining) return remaining;  // no ear left: the outline crosses itself
            }
        }
        const size_t a = prev_[current], c = next_[current];
        if (Cross(At(a), At(current), At(c)) > 0) out.insert(out.end(), {ring_[a], ring_[current], ring_[c]});
        return 0;
    }

private:
    Vec2 P(std::uint32_t index) const { return points_[index]; }
    Vec2 At(size_t ringIndex) const { return points_[ring_[ringIndex]]; }

    bool IsReflexAt(size_t i) const {
        const size_t n = ring_.size();
        return Cross(At((i + n - 1) % n), At(i), At((i + 1) % n)) <= 0;
    }

    // Whether the direction from ring point i toward q runs into the polygon's inside there.
    bool LocallyInside(size_t i, Vec2 q) const {
        const size_t n = ring_.size();
        const Vec2 a = At(i), before = At((i + n - 1) % n), after = At((i + 1) % n);
        const bool left = Cross(a, after, q) >= 0, right = Cross(before, a, q) >= 0;
        return IsReflexAt(i) ? (left || right) : (left && right);
    }

    // The ring point that the hole point m sees along its ray toward +x; -1 when nothing is hit.
    int VisiblePoint(Vec2 m) const {
        const size_t n = ring_.size();
        double bestX = INFINITY;
        int edge = -1;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = At(i), b = At((i + 1) % n);
            if (!(a.y <= m.y && b.y >= m.y) || a.y == b.y) continue;  // upward edges face the inside
            const double x = a.x + (double(m.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (x >= m.x && x < bestX) {
                bestX = x;
                edge = static_cast<int>(i);
            }
        }
        if (edge < 0) return -1;
        const size_t ea = static_cast<size_t>(edge), eb = (ea + 1) % n;
        const Vec2 hit{static_cast<float>(bestX), m.y};
        size_t best = At(ea).x > At(eb).x ? ea : eb;
        if (At(ea) == hit) best = ea;
        if (At(eb) == hit) best = eb;
        // A point inside the triangle (m, hit, best) would block the view: take the one closest in
        // angle to the ray instead. Among copies of one point (earlier bridges) take the one that
        // opens toward m.
        const Vec2 bp = At(best);
        double bestTan = INFINITY, bestDist = INFINITY;
        int chosen = -1;
        const bool upper = bp.y >= m.y;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 r = At(i);
            if (r.x < m.x) continue;
            const bool inside = upper ? InTriangle(m, hit, bp, r) : InTriangle(m, bp, hit, r);
            if (!inside && !(r == bp)) continue;
            if (!LocallyInside(i, m)) continue;
            const double dx = double(r.x) - m.x, dy = std::fabs(double(r.y) - m.y);
            const double tan = dx > 0 ? dy / dx : (dy == 0 ? 0 : INFINITY);
            const double dist = dx * dx + dy * dy;
            if (tan < bestTan || (tan == bestTan && dist < bestDist)) {
                bestTan = tan;
                bestDist = dist;
                chosen = static_cast<int>(i);
            }
        }
        return chosen >= 0 ? chosen : static_cast<int>(best);
    }

    bool IsEar(size_t a, size_t b, size_t c) const {
        const Vec2 pa = At(a), pb = At(b), pc = At(c);
        if (Cross(pa, pb, pc) <= 0) return false;
        for (size_t v = next_[c]; v != a; v = next_[v]) {
            const Vec2 p = At(v);
            if (p == pa || p == pb || p == pc) continue;  // copies made by a bridge
            if (Cross(At(prev_[v]), p, At(next_[v])) <= 0 && InTriangle(pa, pb, pc, p)) return false;
        }
        return true;
    }

    void Unlink(size_t i) {
        next_[prev_[i]] = next_[i];
        prev_[next_[i]] = prev_[i];
    }

    std::vector<Vec2>& points_;
    std::vector<std::uint32_t> ring_;
    std::vector<size_t> prev_, next_;
};

std::vector<std::uint32_t> Append(std::vector<Vec2>& points, std::vector<Vec2> path, bool counterClockwise) {
    if ((SignedArea2(path) > 0) != counterClockwise) std::reverse(path.begin(), path.end());
    std::vector<std::uint32_t> indices;
    for (const Vec2& p : path) {
        indices.push_back(static_cast<std::uint32_t>(points.size()));
        points.push_back(p);
    }
    return indices;
}

}  // namespace

float SignedArea2(std::span<const Vec2> path) {
    double sum = 0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const Vec2 a = path[i], b = path[(i + 1) % n];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return static_cast<float>(sum);
}

Triangulation Triangulate(std::span<const std::vector<Vec2>> paths) {
    Triangulation result;
    if (paths.empty()) return result;
    std::vector<Vec2> outer = Clean(paths[0], "outline", 0);
    if (outer.empty()) return result;
    if (CrossesItself(outer)) Log::Warning("Triangulate: the outline crosses itself; its fill may overlap");

    struct Hole {
        std::vector<std::uint32_t> indices;
        float maxX;
    };
    std::vector<Hole> holes;
    Ring ring(result.points);
    ring.SetOutline(Append(result.points, outer, true));
    for (size_t h = 1; h < paths.size(); ++h) {
        std::vector<Vec2> hole = Clean(paths[h], "hole", static_cast<int>(h));
        if (hole.empty()) continue;
        if (!HoleInside(outer, hole)) {
            Log::Warning("Triangulate: hole {0} does not lie inside the outline; left out", h);
            continue;
        }
        float maxX = hole[0].x;
        for (const Vec2& p : hole) maxX = std::max(maxX, p.x);
        holes.push_back({Append(result.points, std::move(hole), false), maxX});
    }
    // Rightmost holes first, so that each bridge runs to the outline or to a hole already joined.
    std::sort(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.maxX > b.maxX; });
    for (const Hole& hole : holes)
        if (!ring.Bridge(hole.indices)) Log::Warning("Triangulate: a hole could not be joined; left out");

    const size_t left = ring.Clip(result.indices);
    if (left > 0) Log::Warning("Triangulate: the outline crosses itself; {0} points left unfilled", left);
    return result;
}

}  // namespace engine

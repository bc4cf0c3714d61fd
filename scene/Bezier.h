// Bezier: the spline maths of the flight paths: a uniform Catmull-Rom curve through padded control
// points, sampled baseCount times per track point. Static functions only.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Math.h"

class Bezier {
public:
    static constexpr int baseCount = 5;

    // The sampled arc through `track`: track.size() * baseCount + 1 points, first and last exact.
    static std::vector<engine::Vec3> GetTrackPoint(std::span<const engine::Vec3> track);
    // `path` padded with one steering point at each end (a closed path wraps round).
    static std::vector<engine::Vec3> PathControlPointGenerator(std::span<const engine::Vec3> path);
    // The curve at t in [0, 1] through points[1] .. points[size - 2]; at least four points.
    static engine::Vec3 Interp(std::span<const engine::Vec3> points, float t);
};

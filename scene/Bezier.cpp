/*
 * Turns the few points of a flight track into a dense smooth arc. GetTrackPoint pads the track,
 * then samples the padded points through Interp at even steps of t.
 */
#include "scene/Bezier.h"

#include "engine/core/Log.h"
#include "engine/math/CatmullRom.h"

using engine::Vec3;

std::vector<Vec3> Bezier::GetTrackPoint(std::span<const Vec3> track) {
    if (track.size() < 2) {
        engine::Log::Error("Bezier track of {0} points: a flight needs a start and an end", track.size());
        return {track.begin(), track.end()};
    }
    const std::vector<Vec3> controls = PathControlPointGenerator(track);
    // Three track points give n = 15: the loop fills 1 to 14, the exact ends fill 0 and 15.
    const int n = static_cast<int>(track.size()) * baseCount;
    std::vector<Vec3> result(static_cast<std::size_t>(n) + 1);
    result.front() = track.front();
    for (int i = 1; i < n; ++i) result[i] = Interp(controls, static_cast<float>(i) / static_cast<float>(n));
    result.back() = track.back();
    return result;
}

std::vector<Vec3> Bezier::PathControlPointGenerator(std::span<const Vec3> path) {
    std::vector<Vec3> padded;
    if (path.size() < 2) return {path.begin(), path.end()};
    padded.reserve(path.size() + 2);
    padded.push_back(path[0] + (path[0] - path[1]));
    padded.insert(padded.end(), path.begin(), path.end());
    const std::size_t last = path.size() - 1;
    padded.push_back(path[last] + (path[last] - path[last - 1]));
    // For A B C A the front becomes C and the back B, so the curve has no kink at the seam.
    if (path.front() == path.back()) {  // a closed loop: steer each end by the other side
        padded.front() = padded[padded.size() - 3];
        padded.back() = padded[2];
    }
    return padded;
}

Vec3 Bezier::Interp(std::span<const Vec3> points, float t) {
    const int k = static_cast<int>(points.size());
    if (k < 4) return k > 0 ? points[k > 1 ? 1 : 0] : Vec3{};
    // k points span k - 3 segments: five at t = 0.75 give 1.5, halfway along the second.
    return engine::CatmullRomAlong(points, static_cast<float>(k - 3) * t);
}

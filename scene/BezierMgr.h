// BezierMgr: the flight-path service. Starts flights of nodes along arcs and advances them once per
// frame (from Launch, after the timed boosts and before the camera). Records are kept for reuse.
// Plain singleton.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "framework/singleton/Singleton.h"
#include "scene/BezierProxy.h"

class BezierMgr : public Singleton<BezierMgr> {
public:
    std::vector<BezierProxy*> ListUse;    // flights in progress, in start order
    std::vector<BezierProxy*> ListUnUse;  // finished records kept for reuse

    // A flight of `item` to `target` in `time` seconds; a flight already moving `item` stops silently.
    // A time of 0 or less never moves the node and never calls back.
    void AddFollow(engine::Node* item, engine::Vec3 target, float height, float time,
                   std::function<void()> action, bool isLocal);
    void Update();

private:
    friend class Singleton<BezierMgr>;
    BezierMgr() = default;
    void MoveToUnUse(std::size_t index);

    std::vector<std::unique_ptr<BezierProxy>> records_;  // owns every record ever made
};

// BezierProxy: one flight record of the flight-path service: a node thrown along an arc from where it
// stands to a target in a given time, then a callback. Records are reused by BezierMgr.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Node;
}

class BezierProxy {
public:
    using Action = std::function<void()>;

    bool inUse = false;
    engine::Node* item = nullptr;
    engine::Vec3 firstPos{};
    engine::Vec3 target{};
    float height = 0;
    float flyTime = 0;
    float curTime = 0;
    Action action;
    std::vector<engine::Vec3> path;
    bool isLocal = false;

    void SetFollow(engine::Node* node, engine::Vec3 to, float arcHeight, float time, Action callBack, bool local);
    // Advances the flight; true when it has just ended (the node is at `target`, the callback ran).
    bool Step(float dt);

private:
    void GetPath();
    void Place(engine::Vec3 position) const;
};

/*
 * Flies one node along an arc: SetFollow records the flight and has GetPath lay out the curve,
 * then each Step adds the frame time and places the node until the time is up. Start and target
 * are both local positions when isLocal is set, otherwise both world positions.
 */
#include "scene/BezierProxy.h"

#include <array>
#include <utility>

#include "engine/core/Node.h"
#include "scene/Bezier.h"

using engine::Vec3;

void BezierProxy::SetFollow(engine::Node* node, Vec3 to, float arcHeight, float time, Action callBack,
                            bool local) {
    item = node;
    target = to;
    height = arcHeight;
    flyTime = time;
    action = std::move(callBack);
    isLocal = local;
    firstPos = local ? node->LocalPosition() : node->Position();
    curTime = 0;
    inUse = time > 0;
    GetPath();
}

void BezierProxy::GetPath() {
    const Vec3 d = target - firstPos;
    const float length = d.Length();
    // The length test avoids dividing by zero when start and target coincide. From (0,0,0) to
    // (4,0,0) with height 3 the middle point is (2,3,0).
    const Vec3 middle = (length > 0 ? firstPos + d / length * (length / 2) : firstPos) + Vec3{0, height, 0};
    const std::array<Vec3, 3> track{firstPos, middle, target};
    path = Bezier::GetTrackPoint(track);
}

bool BezierProxy::Step(float dt) {
    curTime += dt;
    Place(Bezier::Interp(path, curTime / flyTime));
    if (curTime < flyTime) return false;
    curTime = 0;
    inUse = false;
    Place(target);
    // The action is moved out and inUse cleared before the call, so the callback may start a new
    // flight on this same record.
    if (Action done = std::exchange(action, nullptr)) done();
    return true;
}

void BezierProxy::Place(Vec3 position) const {
    if (isLocal)
        item->SetLocalPosition(position);
    else
        item->SetPosition(position);
}

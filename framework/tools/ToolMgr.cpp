// ToolMgr: the delays, random numbers, interpolation and the scale animations (the text forms
// are in ToolMgrText.cpp).
#include "framework/tools/ToolMgr.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/math/Portable.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "framework/routine/CoDelegator.h"

namespace {

// Multiplies the height by the factor that brings the screen's width to windowScale.x: 1080 x 1920
// gives 750 / 1080 * 1920, about 1333. The check on both sizes also keeps the division away from a
// zero width.
float WindowScaleY() {
    if (engine::Screen::width <= 0 || engine::Screen::height <= 0) {
        engine::Log::Error("Screen size {0}x{1} cannot be used: the reference height {2} stands in",
                           engine::Screen::width, engine::Screen::height, ToolMgr::windowScale.y);
        return ToolMgr::windowScale.y;
    }
    return ToolMgr::windowScale.x / static_cast<float>(engine::Screen::width) *
           static_cast<float>(engine::Screen::height);
}

// a + (b - a) * t with the product truncated toward zero. The product is a float, as in every amount
// the game has ever shown; the distance is taken in double so that it cannot overflow.
template <class Int>
Int LerpInteger(Int a, Int b, float t) {
    if (!(t > 0)) return a;  // NaN too
    // The float product can miss the end: from 0 to 16777217 the step at t = 1 would round to
    // 16777216.
    if (t >= 1) return b;
    const float step = static_cast<float>(static_cast<double>(b) - static_cast<double>(a)) * t;
    // Truncation leaves the result on a's side in both directions: 10 to 20 at 0.25 steps 2.5 and
    // gives 12, 20 to 10 steps -2.5 and gives 18.
    return static_cast<Int>(static_cast<double>(a) + std::trunc(static_cast<double>(step)));
}

}  // namespace

float ToolMgr::curWindowScaleY() {
    // A later change of screen size or windowScale does not reach this value.
    static const float value = WindowScaleY();  // once, on first use
    return value;
}

void ToolMgr::DelayCallBack(Action callBack, float delayTime) {
    CoDelegator::Instance().StartRoutine(CoDelayCallBack(std::move(callBack), delayTime));
}

// The parameters are taken by value so that they live in the coroutine's frame until the wait is
// over.
engine::Routine ToolMgr::CoDelayCallBack(Action callBack, float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    if (callBack) callBack();
}

int ToolMgr::Range(int min, int max) const { return engine::Random::Range(min, max); }

int ToolMgr::RangeWithMax(int min, int max) const {
    // max + 1 would overflow here, so the half-open range is drawn one lower and the result moved
    // back up.
    if (max == std::numeric_limits<int>::max()) return engine::Random::Range(min - 1, max) + 1;
    return engine::Random::Range(min, max + 1);
}

bool ToolMgr::RangeTrueOrFalse() const { return engine::Random::Value() >= 0.5f; }

int ToolMgr::Lerp(int a, int b, float t) const { return LerpInteger(a, b, t); }

std::int64_t ToolMgr::Lerp(std::int64_t a, std::int64_t b, float t) const { return LerpInteger(a, b, t); }

// Turns pos about center by angle degrees, in the x-z plane for yAxis and in the x-y plane
// otherwise. The remaining coordinate comes from center, not pos. With center at the origin, (1,
// 0, 0) turned by 90 degrees gives (0, 0, 1) or (0, 1, 0).
engine::Vec3 ToolMgr::GetRotPos(engine::Vec3 pos, engine::Vec3 center, float angle, bool yAxis) const {
    const float r = angle * engine::kDegToRad;
    const float c = engine::portable::Cos(r), s = engine::portable::Sin(r);
    const float dx = pos.x - center.x;
    if (yAxis) {
        const float dz = pos.z - center.z;
        return {center.x + dx * c - dz * s, center.y, center.z + dz * c + dx * s};
    }
    const float dy = pos.y - center.y;
    return {center.x + dx * c - dy * s, center.y + dy * c + dx * s, center.z};
}

void ToolMgr::ActiveAnim(engine::Node* target, float scaleTime, Action action) {
    if (!target) {
        engine::Log::Error("ActiveAnim without a target: its callback runs at once");
        if (action) action();
        return;
    }
    // The node's earlier scale is lost: the pop grows from zero and ends at 1. Each of the three
    // steps takes scaleTime.
    target->SetLocalScale(engine::Vec3::Zero());
    auto& tweens = engine::TweenManager::Instance();
    const engine::Vec3 one = engine::Vec3::One();
    tweens.Sequence()
        .Append(tweens.LocalScale(target, one * maxMul, scaleTime))
        .Append(tweens.LocalScale(target, one * backMul, scaleTime))
        .Append(tweens.LocalScale(target, one, scaleTime))
        .OnComplete(std::move(action));
}

void ToolMgr::LocalActiveAnim(engine::Node* target, engine::Vec3 startScale, float scaleTime, Action action,
                              float mul) {
    if (!target) {
        engine::Log::Error("LocalActiveAnim without a target: its callback runs at once");
        if (action) action();
        return;
    }
    // The second step divides by mul, so zero must not pass; the negated test catches NaN too.
    // With 1 the three steps still run, so action keeps its timing.
    if (!(mul > 0)) {
        engine::Log::Error("LocalActiveAnim with factor {0}: it pulses by 1 instead", mul);
        mul = 1;
    }
    auto& tweens = engine::TweenManager::Instance();
    tweens.Sequence()
        .Append(tweens.LocalScale(target, startScale * mul, scaleTime))
        .Append(tweens.LocalScale(target, startScale / mul, scaleTime))
        .Append(tweens.LocalScale(target, startScale, scaleTime))
        .OnComplete(std::move(action));
}

// The game's toolbox: the short text of large amounts, timer clock text, colour text, small random and
// interpolation functions, the "pop" scale animations, and the delayed callbacks.
// A plain singleton. Text here is invariant ('.' decimal separator, no group separators).
// ToolMgr.cpp holds the delays, random, maths and animations; ToolMgrText.cpp the text forms.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "framework/singleton/Singleton.h"

namespace engine {
class Node;
class Routine;
}  // namespace engine

class ToolMgr : public Singleton<ToolMgr> {
public:
    using Action = std::function<void()>;

    static inline engine::Vec2 windowScale{750.0f, 1334.0f};  // reference screen, points
    static float curWindowScaleY();  // screen height in reference units (750 / width * height)

    float maxMul = 1.2f;   // overshoot of ActiveAnim
    float backMul = 0.8f;  // undershoot of ActiveAnim

    // Delays (game time). DelayCallBack starts its step on the CoDelegator; CoDelayCallBack only
    // builds it and leaves the start to the caller.
    void DelayCallBack(Action callBack, float delayTime);
    engine::Routine CoDelayCallBack(Action callBack, float delayTime);

    // Text forms of numbers.
    std::string ACNum(double num, bool getFloat = false, int unitCount = 3) const;
    std::string ACNumToRound(double num, int unitCount) const;
    std::string GetNumToUnit(double num) const;
    std::string GetUnit(int units) const;
    // The suffixes of the short amounts, rank 1 (thousands) first; start-up hands them over from the
    // units table. A rank without one shows none.
    void SetUnits(std::vector<std::string> suffixes) { units_ = std::move(suffixes); }
    std::string GetTimeDesc(float seconds, bool containZero) const;
    engine::Color HexToColor(const std::string& hex) const;
    std::string ColorToHex(const engine::Color& color) const;

    // Random and interpolation.
    int Range(int min, int max) const;         // [min, max)
    int RangeWithMax(int min, int max) const;  // [min, max]
    bool RangeTrueOrFalse() const;
    int Lerp(int a, int b, float t) const;
    std::int64_t Lerp(std::int64_t a, std::int64_t b, float t) const;
    engine::Vec3 GetRotPos(engine::Vec3 pos, engine::Vec3 center, float angle, bool yAxis) const;

    // Scale animations on the tween service's default easing; `action` runs when the last step ends.
    void ActiveAnim(engine::Node* target, float scaleTime, Action action = {});
    void LocalActiveAnim(engine::Node* target, engine::Vec3 startScale, float scaleTime, Action action,
                         float mul);

private:
    friend class Singleton<ToolMgr>;
    ToolMgr() = default;
    std::vector<std::string> units_;
};

// TweenManager: owns every tween (pooled, reused) and advances them once per frame: step 5 of the
// frame, after the routines. Factories start a tween from the target's value at the moment it
// starts (after its delay) toward the value given; default easing OutQuad, game clock.
//
// Lifetime: a tween whose target node is destroyed is killed silently (no callback) in that node's
// destructor, so a tween never touches a freed node. Finished and killed tweens are recycled once
// no tween is being stepped; handles to them simply go inactive. Steady-state Advance allocates
// nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Node;

enum class PathSpace : std::uint8_t { World, Local };

class TweenManager {
public:
    static TweenManager& Instance();

    Tween Move(Node* node, Vec3 worldTarget, float duration);
    Tween LocalMove(Node* node, Vec3 localTarget, float duration);
    Tween LocalScale(Node* node, Vec3 target, float duration);
    // Local rotation by the shortest way (quaternion slerp): a turn of more than 180 degrees goes the
    // other way round.
    Tween LocalRotate(Node* node, Quat target, float duration);
    Tween LocalRotate(Node* node, Vec3 eulerDegrees, float duration);
    // Colour and opacity of the node's Tintable component (looked up every step: a node without one
    // is left alone and the tween still runs to its end).
    Tween Tint(Node* node, Color target, float duration);
    Tween Fade(Node* node, float alpha, float duration);
    // Any float through a getter and setter; `link` (optional) kills it silently with that node.
    Tween Float(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                Node* link = nullptr);
    // A Catmull-Rom curve from the node's position at the start through every point, in order, at
    // constant speed (arc length measured with `samplesPerSegment` samples per segment).
    Tween Path(Node* node, std::span<const Vec3> points, float duration, PathSpace space = PathSpace::World,
               int samplesPerSegment = 10);
    // An empty sequence; fill it with Tween::Append and friends before it starts.
    Tween Sequence();
    // A tween that only waits, for sequences and for callbacks at a time.
    Tween Interval(float seconds);

    // Step 5 of the frame: every tween on the game clock advances by gameDt, every other by
    // unscaledDt. Tweens made during this call (in callbacks) start with the next one.
    void Advance(float gameDt, float unscaledDt);

    void Kill(const Node* target, bool complete = false);  // every tween (or sequence) that moves it
    int ActiveCount() const;                               // playing top-level tweens and sequences
    // Every playing top-level tween and sequence, in the order they were made: its seconds since it
    // was made and its whole length (for the replay's checksum). Allocates nothing.
    void VisitPlaying(void (*visit)(void* context, float elapsed, float duration), void* context) const;

private:
    friend class Tween;
    enum class Kind : std::uint8_t {
        Wait, Position, LocalPosition, LocalScale, LocalRotation, Tint, Fade, Float, Path, Sequence
    };
    struct Entry;
    struct Slot;
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    TweenManager();
    static void OnNodeDestroyed(const Node* node);

    enum class Placement : std::uint8_t { Append, Join, Insert };

    Tween Make(Kind kind, Node* node, float duration);
    Tween Untargeted(const char* what, float duration);
    Tween VectorTween(Kind kind, const char* what, Node* node, Vec3 target, float duration);
    Slot* Find(Tween tween) const;
    Slot* FindOpenSequence(Tween sequence) const;
    Tween Place(Tween sequence, Tween tween, Placement placement, float at);
    Tween PlaceCallback(Tween sequence, float at, Tween::Action action);
    void SetEase(Tween tween, Ease ease);
    void SetDelay(Tween tween, float seconds);
    void SetClock(Tween tween, TweenClock clock);
    void SetOnComplete(Tween tween, Tween::Action action);
    void Complete(Tween tween);
    void KillTween(Tween tween, bool complete);
    float Duration(Tween tween) const;

    bool StepTo(Slot& slot, float time);  // true once the slot reached its end
    void StepSequence(Slot& sequence, float local);
    void Begin(Slot& slot);
    void Apply(Slot& slot, float progress);
    void Finish(Slot& slot);
    void CompleteNow(Slot& slot);
    void MarkDead(Slot& slot);
    Slot& Root(Slot& slot);
    void Grow(Slot& sequence);
    void BuildPath(Slot& slot);
    static Vec3 PathPoint(const Slot& slot, float progress);
    void SweepIfIdle();
    void Sweep();
    void Free(std::uint32_t index);
    std::uint32_t Acquire();
    bool Targets(const Slot& slot, const Node* node) const;

    std::vector<std::unique_ptr<Slot>> slots_;  // stable addresses: callbacks may add slots mid-step
    std::vector<std::uint32_t> active_;         // top-level tweens, in the order they were made
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> doomed_;         // reused by Sweep
    int stepping_ = 0;
    bool sweeping_ = false;
    bool dirty_ = false;
};

}  // namespace engine

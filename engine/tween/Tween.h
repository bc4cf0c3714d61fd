// Tween: a handle to one tween or sequence of the TweenManager. A small value (slot and generation):
// copying it is free, and it stays safe after its tween ended or was killed; every call on it then
// does nothing and IsActive() is false. Made by the TweenManager's factories.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

enum class TweenClock : std::uint8_t {
    Game,      // Time::deltaTime: stops while the game clock is paused
    Unscaled,  // wall time of the frame (windows' open and close animations)
};

class Tween {
public:
    using Action = std::function<void()>;

    Tween() = default;
    bool IsActive() const;  // neither completed nor killed
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    // Settings; call before the tween starts (the same frame it was made). Each returns the handle.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    Tween SetClock(TweenClock clock) const;
    Tween OnComplete(Action action) const;  // runs once at the end (or on Complete), never on Kill

    // Kill stops the tween where it is; with `complete` it first jumps to the end like Complete.
    void Kill(bool complete = false) const;
    // Jumps to the end values and runs the completion callbacks (a sequence's in time order).
    void Complete() const;

    // Sequences: place tweens made for the purpose on this sequence's timeline. A placed tween
    // belongs to the sequence from then on; control the sequence, not it.
    Tween Append(Tween tween) const;             // after everything placed so far
    Tween Join(Tween tween) const;               // at the start of the last placed tween
    Tween Insert(float at, Tween tween) const;   // at `at` seconds from the sequence's start
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(Action action) const;
    Tween InsertCallback(float at, Action action) const;

    float Duration() const;  // seconds, delay excluded; 0 for a handle to nothing

private:
    friend class TweenManager;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 only in the handle to nothing
};

}  // namespace engine

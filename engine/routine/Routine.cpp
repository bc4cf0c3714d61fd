/*
 * Ties C++ coroutines to the RoutineState that a started routine shares with those it awaits. A
 * timed or handle wait records its kind and starting frame there. Awaiting a Routine, or finishing
 * an awaited one, points `leaf` at the next coroutine and sets `transfer` for the scheduler's
 * resume loop. The awaiters read `state` unchecked, so it must be set before a body runs.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {
std::uint64_t lastRoutineId = 0;
}  // namespace

// Starting countedFrame at the current frame keeps that frame's delta out of `elapsed`: a wait
// begun in frame 10 counts from 11.
void detail::RoutineState::BeginWait(WaitKind kind, std::coroutine_handle<> at) {
    leaf = at;
    wait = kind;
    sinceFrame = Time::frameCount;
    countedFrame = sinceFrame;
    elapsed = 0;
}

Routine::Routine(CoHandle co) : co_(co), id_(++lastRoutineId) {}

Routine::Routine(Routine&& other) noexcept
    : co_(std::exchange(other.co_, {})), id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (co_) co_.destroy();
        co_ = std::exchange(other.co_, {});
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
    }
    return *this;
}

Routine::~Routine() {
    if (co_) co_.destroy();
}

bool RoutineAwaiter::await_ready() const noexcept {
    if (!child) {
        Log::Error("A routine awaited an empty routine (started elsewhere or moved from); it goes on at once");
        return true;
    }
    return child.done();
}

void RoutineAwaiter::await_suspend(Routine::CoHandle parent) noexcept {
    detail::RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().continuation = parent;
    // A routine stopped during its own segment stays suspended here; with no `transfer` the resume
    // loop ends.
    if (state->stopped) return;
    state->leaf = child;
    state->transfer = true;  // its first segment runs now, in the same resume as the parent's
}

bool RoutineWaitAwaiter::await_ready() const noexcept {
    // Frame and Seconds always suspend, so even WaitSeconds{0} lasts until a later frame; a handle
    // that refers to nothing goes on at once.
    return kind == detail::WaitKind::Routine && !RoutineScheduler::Instance().IsRunning(other);
}

void RoutineWaitAwaiter::await_suspend(Routine::CoHandle self) noexcept {
    detail::RoutineState* state = self.promise().state;
    state->BeginWait(kind, self);
    state->seconds = seconds;
    state->other = other;
}

void Routine::promise_type::FinalAwaiter::await_suspend(CoHandle self) noexcept {
    promise_type& p = self.promise();
    if (p.continuation && p.state && !p.state->stopped) {
        p.state->leaf = p.continuation;
        p.state->transfer = true;
    }
}

// Only where exceptions exist: the browser's build has none, so nothing reaches here there.
void Routine::promise_type::unhandled_exception() {
#if __cpp_exceptions
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine threw and was stopped: {0}", e.what());
    } catch (...) {
        Log::Error("A routine threw and was stopped");
    }
#endif
    // The state is shared, so the awaiting routines end too: FinalAwaiter hands nothing back once
    // it is stopped.
    if (state) state->stopped = true;
}

}  // namespace engine

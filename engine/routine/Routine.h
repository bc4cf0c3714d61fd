// Routine: a resumable delayed step written as a C++20 coroutine. Its body may co_await
// WaitFrame{} (next frame), WaitSeconds{s} (s seconds of game time), another Routine (runs it in
// place and continues when it ends) or a RoutineHandle (a separately started routine ends).
// A Routine only runs once handed to RoutineScheduler::Start; until then it owns its frame. An
// awaited Routine must outlive the wait: await a temporary or a local of the awaiting routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

struct WaitFrame {};
struct WaitSeconds {
    float seconds = 0;  // of game time (Time::deltaTime summed)
};

// Names one started routine. Small value; stays safe to use after the routine ended (it then
// simply refers to nothing). The default handle refers to nothing.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 only in the default handle
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

namespace detail {

enum class WaitKind : std::uint8_t { None, Frame, Seconds, Routine };

// What one started routine waits for. Lives in the scheduler's slot; every coroutine of the routine
// (the started one and those it awaits) points at it.
struct RoutineState {
    std::coroutine_handle<> leaf;  // innermost coroutine: the one to resume
    WaitKind wait = WaitKind::None;
    long long sinceFrame = 0;      // Time::frameCount when the wait began
    long long countedFrame = 0;    // last frame whose delta was added to `elapsed`
    float seconds = 0;
    float elapsed = 0;
    RoutineHandle other;           // for WaitKind::Routine
    bool stopped = false;
    // A coroutine handed control to `leaf` (an awaited routine began or one ended): the scheduler
    // resumes it at once. A trampoline rather than symmetric transfer, so no tail calls are needed.
    bool transfer = false;

    void BeginWait(WaitKind kind, std::coroutine_handle<> at);
};

}  // namespace detail

class Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // The name Stop(name) finds it by; set before the routine is started.
    Routine& Named(std::string name) & { name_ = std::move(name); return *this; }
    Routine&& Named(std::string name) && { name_ = std::move(name); return std::move(*this); }
    const std::string& Name() const { return name_; }

    // Unique for the life of the process; kept by this object after Start took the coroutine, so
    // that Stop(routine) can find the routine it became.
    std::uint64_t Id() const { return id_; }

private:
    friend class RoutineScheduler;
    friend struct RoutineAwaiter;
    explicit Routine(CoHandle co);
    CoHandle Release() { return std::exchange(co_, {}); }

    CoHandle co_;
    std::uint64_t id_ = 0;
    std::string name_;
};

// Runs an awaited Routine in place: its first segment at once, the awaiting coroutine after its end
// (both within the same resume by the scheduler).
struct RoutineAwaiter {
    Routine::CoHandle child;
    bool await_ready() const noexcept;
    void await_suspend(Routine::CoHandle parent) noexcept;
    void await_resume() const noexcept {}
};

struct RoutineWaitAwaiter {
    detail::WaitKind kind;
    float seconds = 0;
    RoutineHandle other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::CoHandle self) noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;  // set when started (or awaited by a started routine)
    std::coroutine_handle<> continuation;   // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(CoHandle self) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    RoutineWaitAwaiter await_transform(WaitFrame) { return {detail::WaitKind::Frame, 0, {}}; }
    RoutineWaitAwaiter await_transform(WaitSeconds w) {
        return {detail::WaitKind::Seconds, w.seconds > 0 ? w.seconds : 0, {}};  // NaN waits a frame too
    }
    RoutineWaitAwaiter await_transform(RoutineHandle h) { return {detail::WaitKind::Routine, 0, h}; }
    RoutineAwaiter await_transform(Routine& r) { return {r.co_}; }
    RoutineAwaiter await_transform(Routine&& r) { return {r.co_}; }
};

}  // namespace engine

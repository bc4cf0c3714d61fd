// RoutineScheduler: the one host of started routines. Start runs a routine's first segment at once
// (up to its first wait) and keeps it; ResumeAll, step 4 of the frame, resumes every routine whose
// wait is over, once per frame. Main thread only.
//
// Timing: a wait that began in frame F is over no earlier than the next frame, told apart by
// Time::frameCount (so the frame driver must call Time::BeginFrame). WaitSeconds adds the
// Time::deltaTime of each later frame and is over once the sum reaches the seconds asked for.
//
// Stopping is safe from anywhere, a running routine included (itself or another): a stopped routine
// never resumes again, and its coroutine frame is destroyed once no routine is running.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    // Takes the routine's coroutine (`routine` keeps its Id and name) and runs it until its first
    // wait. `owner` groups routines for StopAll; it is never dereferenced. An empty routine logs an
    // error and gives the default handle.
    RoutineHandle Start(Routine& routine, const void* owner = nullptr);
    RoutineHandle Start(Routine&& routine, const void* owner = nullptr) { return Start(routine, owner); }

    void Stop(RoutineHandle handle);
    void Stop(const Routine& routine);                    // the routine that `routine` was started as
    void Stop(std::string_view name);                     // every running routine of that name
    void Stop(std::string_view name, const void* owner);  // ... of that owner only
    void StopAll(const void* owner);

    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    // Step 4 of the frame. Routines started during the pass have already run their first segment
    // and wait for the next frame like every other routine.
    void ResumeAll();

private:
    struct Slot {
        detail::RoutineState state;
        Routine::CoHandle root;
        std::uint64_t routineId = 0;
        std::string name;
        const void* owner = nullptr;
        std::uint32_t generation = 1;
        bool live = false;  // started and neither ended nor stopped
    };

    RoutineScheduler() = default;
    Slot* Find(RoutineHandle handle) const;
    std::uint32_t Acquire();
    bool IsReady(Slot& slot, long long frame);
    void Resume(Slot& slot);
    void Kill(Slot& slot);
    void SweepIfIdle();
    void Sweep();

    std::vector<std::unique_ptr<Slot>> slots_;  // stable addresses: coroutines point into them
    std::vector<std::uint32_t> order_;          // slots in use, in start order
    std::vector<std::uint32_t> free_;
    int running_ = 0;    // depth of routines being resumed right now
    bool inPass_ = false;
    bool sweeping_ = false;
    bool dirty_ = false;  // some slot in order_ is no longer live
};

}  // namespace engine

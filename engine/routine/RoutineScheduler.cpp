/*
 * Keeps started coroutines in reusable slots and drives them from Start and ResumeAll through
 * Resume. Ending or stopping a routine only marks its slot dead; Sweep later destroys the frame
 * and frees the slot, once no routine is being resumed and no pass is under way. order_ lists the
 * slots in use, and a slot's generation tells its present routine from earlier ones, so old
 * handles find nothing.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Float frame deltas rarely sum to the exact seconds asked for (3 x 0.1f < 0.3f); a wait this
// close to its end is over.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler* instance = new RoutineScheduler();  // lives until the process ends
    return *instance;
}

RoutineHandle RoutineScheduler::Start(Routine& routine, const void* owner) {
    if (!routine.co_) {
        Log::Error("Start of an empty routine \"{0}\": it was started already or moved from", routine.Name());
        return {};
    }
    const std::uint32_t index = Acquire();
    Slot& slot = *slots_[index];
    // A reused slot still holds the `stopped` flag of its last routine, which would end this one
    // after one segment.
    slot.state = {};
    slot.root = routine.Release();
    slot.routineId = routine.Id();
    slot.name = routine.Name();
    slot.owner = owner;
    slot.live = true;
    slot.root.promise().state = &slot.state;
    slot.state.leaf = slot.root;
    order_.push_back(index);
    // Taken before Resume, because a routine that ends in its first segment is swept below and its
    // slot's generation moves on; the handle must not match the slot's next user.
    const RoutineHandle handle{index, slot.generation};
    Resume(slot);
    SweepIfIdle();
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Slot* slot = Find(handle)) Kill(*slot);
    SweepIfIdle();
}

void RoutineScheduler::Stop(const Routine& routine) {
    // Id 0 belongs to default-made and moved-from objects.
    if (routine.Id() == 0) return;
    for (const std::uint32_t i : order_)
        if (Slot& s = *slots_[i]; s.live && s.routineId == routine.Id()) Kill(s);
    SweepIfIdle();
}

void RoutineScheduler::Stop(std::string_view name) {
    // Kill neither destroys frames nor changes order_, so the loop's iterators stay valid.
    for (const std::uint32_t i : order_)
        if (Slot& s = *slots_[i]; s.live && s.name == name) Kill(s);
    SweepIfIdle();
}

void RoutineScheduler::Stop(std::string_view name, const void* owner) {
    for (const std::uint32_t i : order_)
        if (Slot& s = *slots_[i]; s.live && s.owner == owner && s.name == name) Kill(s);
    SweepIfIdle();
}

void RoutineScheduler::StopAll(const void* owner) {
    // A null owner matches the routines started without one.
    for (const std::uint32_t i : order_)
        if (Slot& s = *slots_[i]; s.live && s.owner == owner) Kill(s);
    SweepIfIdle();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle) != nullptr; }

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) {
        return slots_[i]->live;
    }));
}

void RoutineScheduler::ResumeAll() {
    if (running_ > 0) {  // it would resume the routine that is running
        Log::Error("ResumeAll from inside a routine is refused");
        return;
    }
    inPass_ = true;
    const long long frame = Time::frameCount;
    // order_ only grows during the pass; routines added now wait for a later frame anyway.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = *slots_[order_[i]];
        // `live` is checked at each turn, since a routine resumed earlier in the pass may have
        // stopped this one. Start order matters for handle waits: a waiter started after the
        // routine it waits for can go on in the same pass, an earlier one only in the next.
        if (slot.live && IsReady(slot, frame)) Resume(slot);
    }
    inPass_ = false;
    Sweep();
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle || handle.index >= slots_.size()) return nullptr;
    Slot* slot = slots_[handle.index].get();
    return slot->live && slot->generation == handle.generation ? slot : nullptr;
}

std::uint32_t RoutineScheduler::Acquire() {
    if (!free_.empty()) {
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    slots_.push_back(std::make_unique<Slot>());
    // Sweep hands slots back without allocating.
    free_.reserve(slots_.size());
    // A slot is in order_ at most once, so Start's push_back never has to allocate.
    order_.reserve(slots_.size());
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

bool RoutineScheduler::IsReady(Slot& slot, long long frame) {
    detail::RoutineState& w = slot.state;
    if (frame <= w.sinceFrame) return false;
    switch (w.wait) {
        case detail::WaitKind::Frame: return true;
        case detail::WaitKind::Seconds:
            // Adds each frame's delta once. With deltas of 0.1, a 0.25 second wait begun in frame
            // 10 sums to 0.1, 0.2 and 0.3, and is over in frame 13.
            if (frame > w.countedFrame) {
                w.elapsed += Time::deltaTime;
                w.countedFrame = frame;
            }
            // Compared as doubles, because in float the tolerance would round away for longer
            // waits.
            return static_cast<double>(w.elapsed) >= static_cast<double>(w.seconds) - kWaitTolerance;
        case detail::WaitKind::Routine: return !IsRunning(w.other);
        case detail::WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::Resume(Slot& slot) {
    detail::RoutineState& state = slot.state;
    state.wait = detail::WaitKind::None;
    // A depth rather than a flag: a routine may call Start, which resumes another inside it.
    ++running_;
    // Each turn runs one segment. If A awaits B and B ends without waiting, the turns are A, B, A.
    do {
        state.transfer = false;
        state.leaf.resume();
    } while (state.transfer && !state.stopped);
    --running_;
    if (slot.live && (slot.root.done() || slot.state.stopped)) Kill(slot);
}

// Only marks the slot, since the routine may be the one running and its frame cannot be destroyed
// under it.
void RoutineScheduler::Kill(Slot& slot) {
    slot.live = false;
    slot.state.stopped = true;
    dirty_ = true;
}

void RoutineScheduler::SweepIfIdle() {
    if (running_ == 0 && !inPass_) Sweep();
}

void RoutineScheduler::Sweep() {
    // A destructor run by the sweep can lead back here; the nested call returns and the outer loop
    // sees dirty_ set again.
    if (sweeping_ || !dirty_) return;
    sweeping_ = true;
    // Destroying a frame runs the destructors of its locals, which may start or stop routines.
    while (dirty_) {
        dirty_ = false;
        // Indexed with the size read anew, because a destructor may start a routine and grow
        // order_.
        for (size_t i = 0; i < order_.size(); ++i) {
            Slot& slot = *slots_[order_[i]];
            // root is emptied before the destroy, so no later turn destroys the frame twice.
            if (!slot.live && slot.root) std::exchange(slot.root, {}).destroy();
        }
    }
    // Slots are freed only after all destructors have run, so a Start made by one cannot take a
    // slot still being cleared.
    std::erase_if(order_, [this](std::uint32_t i) {
        Slot& slot = *slots_[i];
        if (slot.live) return false;
        // Makes old handles stale; on overflow it skips 0, which marks the default handle.
        if (++slot.generation == 0) slot.generation = 1;
        slot.name.clear();
        slot.owner = nullptr;
        free_.push_back(i);
        return true;
    });
    sweeping_ = false;
}

}  // namespace engine

// CoDelegator: the host of the game's delayed steps, a singleton component on the Launch node.
// Routines started through it belong to it: they stop when its node is destroyed. They run on
// the engine's RoutineScheduler, which resumes them after the frame's component updates.
#pragma once

#include <string_view>

#include "engine/routine/RoutineScheduler.h"
#include "framework/singleton/Singleton.h"

class CoDelegator : public SingletonComponent<CoDelegator> {
public:
    static constexpr const char* kTypeName = "CoDelegator";

    // Runs the routine's first segment at once; the handle stays safe to use after it ends.
    // `routine` keeps its identity, so StopRoutine(routine) finds what it became.
    engine::RoutineHandle StartRoutine(engine::Routine& routine);
    engine::RoutineHandle StartRoutine(engine::Routine&& routine) { return StartRoutine(routine); }

    void StopRoutine(const engine::Routine& routine);
    void StopRoutine(engine::RoutineHandle handle);
    void StopRoutine(std::string_view name);  // every running routine of this host with that name

protected:
    void OnDestroy() override;
};

/*
 * Forwards to the shared scheduler and passes itself as host, so stopping by name or on
 * destruction reaches only its own routines; a routine or handle identifies its target without a
 * host.
 */
#include "framework/routine/CoDelegator.h"

engine::RoutineHandle CoDelegator::StartRoutine(engine::Routine& routine) {
    return engine::RoutineScheduler::Instance().Start(routine, this);
}

void CoDelegator::StopRoutine(const engine::Routine& routine) { engine::RoutineScheduler::Instance().Stop(routine); }

void CoDelegator::StopRoutine(engine::RoutineHandle handle) { engine::RoutineScheduler::Instance().Stop(handle); }

void CoDelegator::StopRoutine(std::string_view name) { engine::RoutineScheduler::Instance().Stop(name, this); }

void CoDelegator::OnDestroy() { engine::RoutineScheduler::Instance().StopAll(this); }

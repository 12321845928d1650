/*
 * Forwards a component's timed work to the current scheduler, with the component's address as the
 * key that lets it be stopped as a group. Starting work without a scheduler logs an error, while
 * stopping, cancelling and querying pass over it quietly, so teardown can run when no scheduler is
 * current.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"

#include <string>
#include <utility>

namespace engine {

namespace {

Scheduler* RequireScheduler(const char* what) {
    Scheduler* s = Scheduler::Current();
    if (!s)
        Log::Error(std::string(what) + ": no current scheduler");
    return s;
}

} // namespace

RoutineId Component::StartRoutine(Routine routine) {
    // Routines stop when the object goes inactive, so one started on an inactive or
    // destroyed component would either never run or outlive that rule.
    if (destroyed_ || (owner_ && !owner_->ActiveInHierarchy())) {
        Log::Warning("StartRoutine: the component is inactive or destroyed; routine not started");
        return 0;
    }
    Scheduler* s = RequireScheduler("StartRoutine");
    // 0 means that nothing was started, here as in the refusal above.
    return s ? s->Start(std::move(routine), this, Token()) : 0;
}

void Component::StopRoutine(RoutineId id) {
    if (Scheduler* s = Scheduler::Current())
        s->Stop(id);
}

void Component::StopAllRoutines() {
    if (Scheduler* s = Scheduler::Current())
        s->StopAllOf(this);
}

void Component::CallLater(std::string name, float seconds, std::function<void()> fn) {
    // Only destruction refuses a call here: an inactive component can still queue one, and
    // NotifyDeactivated, which stops routines, leaves queued calls alone.
    if (destroyed_)
        return;
    if (Scheduler* s = RequireScheduler("CallLater"))
        s->CallLater(this, Token(), std::move(name), seconds, std::move(fn));
}

void Component::CancelCall(std::string_view name) {
    if (Scheduler* s = Scheduler::Current())
        s->CancelCalls(this, name);
}

void Component::CancelAllCalls() {
    if (Scheduler* s = Scheduler::Current())
        s->CancelCalls(this, {});
}

bool Component::IsCallPending(std::string_view name) const {
    Scheduler* s = Scheduler::Current();
    return s && s->IsCallPending(this, name);
}

} // namespace engine

/*
 * Ties a task to a scheduler callback due at a real-time moment.
 */
#include "engine/async/Delay.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

#include <stdexcept>

namespace engine {

Task<void> Delay(int ms) {
    TaskCompletionSource<void> done;
    if (ms <= 0) {
        done.SetResult();
        return done.Task();
    }
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler) {
        done.SetException(std::make_exception_ptr(std::logic_error("Delay: no current scheduler")));
        return done.Task();
    }
    // The clock counts nanoseconds, so the milliseconds are scaled first.
    const std::int64_t due = scheduler->GetClock().RealTimeNs() + ms * Clock::kNsPerMs;
    // The callback's copy of the source shares the task's state and keeps it alive until then.
    scheduler->AtRealTime(due, [done]() mutable { done.TrySetResult(); });
    return done.Task();
}

} // namespace engine

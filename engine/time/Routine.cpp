/*
 * Owns a coroutine frame through its handle, destroying it on reassignment or destruction, and
 * passes each co_await to the scheduler, which queues the wait and resumes later.
 */
#include "engine/time/Routine.h"

#include "engine/time/Scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

namespace detail {

void RoutineWaitAwaiter::await_suspend(coro::coroutine_handle<>) const {
    scheduler->Suspend(id, kind, seconds);
}

} // namespace detail

} // namespace engine

/*
 * Keeps a task's outcome and the list of coroutines waiting for it. Link appends at the tail,
 * Complete resumes from the head, and CheckOutcome rethrows a stored failure and marks it
 * observed, which keeps it out of the log.
 */
#include "engine/async/TaskState.h"

#include "engine/log/Log.h"

namespace engine::detail {

TaskStateBase::~TaskStateBase() {
    if (completed_ && error_ && !observed_ && !detached_)
        Log::Exception(error_);
}

void TaskStateBase::Detach() {
    // A second call must not log the same failure twice.
    if (detached_)
        return;
    detached_ = true;
    if (completed_ && error_ && !observed_)
        Log::Exception(error_);
}

void TaskStateBase::Link(TaskWaiter& waiter) {
    waiter.prev = tail_;
    waiter.next = nullptr;
    if (tail_)
        tail_->next = &waiter;
    else
        head_ = &waiter;
    tail_ = &waiter;
    waiter.linked = true;
}

void TaskStateBase::Unlink(TaskWaiter& waiter) {
    if (!waiter.linked)
        return;
    (waiter.prev ? waiter.prev->next : head_) = waiter.next;
    (waiter.next ? waiter.next->prev : tail_) = waiter.prev;
    waiter.prev = waiter.next = nullptr;
    waiter.linked = false;
}

void TaskStateBase::Complete() {
    // Set before any waiter resumes, since CheckOutcome throws while it is false.
    completed_ = true;
    if (error_ && detached_ && !observed_)
        Log::Exception(error_);
    // A resumed waiter may complete, start or destroy others; take them one at a time.
    while (head_) {
        TaskWaiter* w = head_;
        // Unlinked first: the waiter lives in the frame that resume() may destroy.
        Unlink(*w);
        w->continuation.resume();
    }
}

void TaskStateBase::CheckOutcome() {
    if (!completed_)
        throw std::logic_error("Task result read before the task completed");
    if (error_) {
        observed_ = true;
        std::rethrow_exception(error_);
    }
}

} // namespace engine::detail

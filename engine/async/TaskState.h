#pragma once

#include "engine/async/Coroutine.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine::detail {

// A coroutine waiting on a task. It lives inside the waiting frame, so destroying that frame
// unlinks it: a later completion can never resume a frame that is gone.
struct TaskWaiter {
    coro::coroutine_handle<> continuation;
    TaskWaiter* prev = nullptr;
    TaskWaiter* next = nullptr;
    bool linked = false;
};

// What every handle to one task shares: the outcome and the coroutines waiting for it.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // Logs a failure that nobody awaited, read or detached.
    ~TaskStateBase();

    bool IsCompleted() const { return completed_; }
    bool IsFaulted() const { return completed_ && error_ != nullptr; }

    void Detach();
    void Link(TaskWaiter& waiter);
    void Unlink(TaskWaiter& waiter);

    // Stores the failure; Complete() publishes it.
    void SetError(std::exception_ptr error) { error_ = std::move(error); }
    // Marks the task done and resumes the waiters synchronously, in the order they came.
    // The caller keeps the state alive for the duration.
    void Complete();

protected:
    void CheckOutcome();

private:
    std::exception_ptr error_;
    bool completed_ = false;
    bool observed_ = false;
    bool detached_ = false;
    TaskWaiter* head_ = nullptr;
    TaskWaiter* tail_ = nullptr;
};

template <class T> class TaskState : public TaskStateBase {
public:
    void SetValue(T value) { value_.emplace(std::move(value)); }
    T Get() {
        CheckOutcome();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <> class TaskState<void> : public TaskStateBase {
public:
    void Get() { CheckOutcome(); }
};

} // namespace engine::detail

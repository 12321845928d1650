#pragma once

#include "engine/async/Task.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace engine {

namespace detail {

template <class T> class TaskCompletionSourceBase {
public:
    engine::Task<T> Task() const { return engine::Task<T>(state_); }

    // False when the task has already completed. A null exception is refused.
    bool TrySetException(std::exception_ptr error) {
        if (!error)
            throw std::invalid_argument("TaskCompletionSource: null exception");
        if (state_->IsCompleted())
            return false;
        auto state = state_; // the source itself may go while waiters run
        state->SetError(std::move(error));
        state->Complete();
        return true;
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error)))
            throw std::logic_error("TaskCompletionSource: task already completed");
    }

protected:
    std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
};

} // namespace detail

// A task completed by hand. Copies share the same task. Waiters resume synchronously inside
// SetResult / SetException.
template <class T> class TaskCompletionSource : public detail::TaskCompletionSourceBase<T> {
public:
    bool TrySetResult(T value) {
        if (this->state_->IsCompleted())
            return false;
        auto state = this->state_;
        state->SetValue(std::move(value));
        state->Complete();
        return true;
    }
    void SetResult(T value) {
        if (!TrySetResult(std::move(value)))
            throw std::logic_error("TaskCompletionSource: task already completed");
    }
};

template <> class TaskCompletionSource<void> : public detail::TaskCompletionSourceBase<void> {
public:
    bool TrySetResult() {
        if (state_->IsCompleted())
            return false;
        auto state = state_;
        state->Complete();
        return true;
    }
    void SetResult() {
        if (!TrySetResult())
            throw std::logic_error("TaskCompletionSource: task already completed");
    }
};

} // namespace engine

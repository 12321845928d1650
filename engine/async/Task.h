#pragma once

#include "engine/async/Coroutine.h"
#include "engine/async/TaskFrame.h"
#include "engine/async/TaskState.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void> class Task;
template <class T> class TaskCompletionSource;

// Destroys every task frame still parked at a co_await (e.g. on a tween that was killed, so
// it will never finish). The runtime calls it at shutdown. Frames that are running right now
// are left alone. Whatever those frames waited on may still complete later; it resumes nothing.
// Frames waiting on a foreign awaitable must not be resumed by it afterwards.
void DestroySuspendedTasks();

// Task frames alive right now (running or suspended); for diagnostics and tests.
std::size_t LiveTaskCount();

namespace detail {

template <class T> class TaskPromise;
template <class T> class TaskCompletionSourceBase;

template <class T> class TaskAwaiter : public TaskWaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (linked)
            state_->Unlink(*this);
    }

    bool await_ready() const {
        if (!state_)
            throw std::logic_error("Awaiting an empty task");
        return state_->IsCompleted();
    }
    void await_suspend(coro::coroutine_handle<> waiting) {
        continuation = waiting;
        state_->Link(*this);
    }
    T await_resume() { return state_->Get(); }

private:
    std::shared_ptr<TaskState<T>> state_;
};

// Forwards to the real awaiter and keeps the frame's `suspended` flag true while it is parked.
template <class Inner> struct TrackedAwaiter {
    Inner inner;
    TaskFrame* frame;

    bool await_ready() { return inner.await_ready(); }
    template <class P> auto await_suspend(coro::coroutine_handle<P> h) {
        using R = decltype(inner.await_suspend(h));
        frame->suspended = true;
        try {
            if constexpr (std::is_void_v<R>) {
                // The frame may already have been resumed and even be gone: touch nothing after.
                inner.await_suspend(h);
            } else if constexpr (std::is_same_v<R, bool>) {
                const bool parked = inner.await_suspend(h);
                if (!parked)
                    frame->suspended = false;
                return parked;
            } else {
                return inner.await_suspend(h);
            }
        } catch (...) {
            frame->suspended = false;
            throw;
        }
    }
    decltype(auto) await_resume() {
        frame->suspended = false;
        return inner.await_resume();
    }
};

struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(coro::coroutine_handle<P> h) noexcept {
        // The frame goes first, so nothing a waiter does can reach it; the state lives on.
        std::shared_ptr<TaskStateBase> state = h.promise().state;
        h.destroy();
        state->Complete();
    }
    void await_resume() const noexcept {}
};

template <class T> class TaskPromiseBase : public TaskFrame {
public:
    coro::suspend_never initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state->SetError(std::current_exception()); }

    template <class A> auto await_transform(A&& awaitable) {
        if constexpr (requires { std::forward<A>(awaitable).operator co_await(); }) {
            using Inner = decltype(std::forward<A>(awaitable).operator co_await());
            return TrackedAwaiter<Inner>{std::forward<A>(awaitable).operator co_await(), this};
        } else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); }) {
            using Inner = decltype(operator co_await(std::forward<A>(awaitable)));
            return TrackedAwaiter<Inner>{operator co_await(std::forward<A>(awaitable)), this};
        } else {
            return TrackedAwaiter<A&&>{std::forward<A>(awaitable), this};
        }
    }

    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
};

template <class T> class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    void return_value(T value) { this->state->SetValue(std::move(value)); }
};

template <> class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() const noexcept {}
};

} // namespace detail

// The result of an asynchronous operation, shared by every copy of the handle.
// A coroutine returning Task<T> starts at once and runs synchronously to its first wait; its
// frame frees itself when it ends. Awaiting a task resumes the awaiting coroutine right when
// the task completes (at once if it already has), in the order the waits began; a failure is
// rethrown at the co_await. A failure nobody awaited, read or detached is logged once the
// last handle goes.
template <class T> class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;

    bool Valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->IsCompleted(); }
    bool IsFaulted() const { return state_ && state_->IsFaulted(); }

    // The value; rethrows the failure. Throws std::logic_error while pending.
    T Result() const {
        if (!state_)
            throw std::logic_error("Result of an empty task");
        return state_->Get();
    }

    // Nobody will await this task: a failure goes to the log as an exception.
    void Detach() const {
        if (state_)
            state_->Detach();
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(state_); }

private:
    friend class detail::TaskPromise<T>;
    friend class detail::TaskCompletionSourceBase<T>;

    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T> Task<T> TaskPromise<T>::get_return_object() {
    this->SetHandle(coro::coroutine_handle<TaskPromise>::from_promise(*this));
    return Task<T>(this->state);
}

inline Task<void> TaskPromise<void>::get_return_object() {
    SetHandle(coro::coroutine_handle<TaskPromise>::from_promise(*this));
    return Task<void>(state);
}

} // namespace detail

} // namespace engine

#pragma once

#include "engine/async/Coroutine.h"

#include <cstdint>
#include <exception>

namespace engine {

class Scheduler;
using RoutineId = std::uint64_t; // 0 = none

// The waits a routine may co_await; nothing else compiles inside a Routine.
struct NextFrame {}; // the next frame's Update
struct WaitSeconds { // game time: follows the time scale
    double seconds = 0;
};
struct WaitRealSeconds { // real time, whole nanoseconds
    double seconds = 0;
};

namespace detail {

enum class RoutineWaitKind { NextFrame, GameTime, RealTime };

struct RoutineWaitAwaiter {
    Scheduler* scheduler;
    RoutineId id;
    RoutineWaitKind kind;
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

} // namespace detail

// A coroutine driven by a Scheduler: it does nothing until Scheduler::Start, which runs it up
// to its first wait; after that it resumes in the scheduler's Update. Move-only; a routine
// never started is destroyed with its handle.
class Routine {
public:
    class promise_type {
    public:
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        coro::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error_ = std::current_exception(); }

        detail::RoutineWaitAwaiter await_transform(NextFrame) {
            return {scheduler_, id_, detail::RoutineWaitKind::NextFrame, 0};
        }
        detail::RoutineWaitAwaiter await_transform(WaitSeconds w) {
            return {scheduler_, id_, detail::RoutineWaitKind::GameTime, w.seconds};
        }
        detail::RoutineWaitAwaiter await_transform(WaitRealSeconds w) {
            return {scheduler_, id_, detail::RoutineWaitKind::RealTime, w.seconds};
        }
        // Tasks and other awaitables have no place here: their resumption is not the
        // scheduler's, so stopping the routine could not be made safe.
        template <class A> void await_transform(A&&) = delete;

    private:
        friend class Scheduler;
        Scheduler* scheduler_ = nullptr;
        RoutineId id_ = 0;
        std::exception_ptr error_;
    };

    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }

private:
    friend class Scheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    Handle handle_;
};

} // namespace engine

#pragma once

#include "engine/async/Coroutine.h"

#include <cstddef>

namespace engine {

void DestroySuspendedTasks();

namespace detail {

// Base of every task promise: keeps the live frames in one list, so frames left waiting on
// something that never completes can be destroyed at shutdown. `suspended` tells a frame
// parked at a co_await from one that is running now (those are never destroyed).
class TaskFrame {
public:
    TaskFrame(const TaskFrame&) = delete;
    TaskFrame& operator=(const TaskFrame&) = delete;

    bool suspended = false;

    static std::size_t LiveCount();

protected:
    TaskFrame();
    ~TaskFrame();
    void SetHandle(coro::coroutine_handle<> handle) { handle_ = handle; }

private:
    friend void engine::DestroySuspendedTasks();

    coro::coroutine_handle<> handle_;
    TaskFrame* prev_ = nullptr;
    TaskFrame* next_ = nullptr;
};

} // namespace detail
} // namespace engine

#include "engine/async/Task.h"

namespace engine {

namespace detail {

namespace {
TaskFrame* g_head = nullptr;
std::size_t g_count = 0;
} // namespace

TaskFrame::TaskFrame() {
    next_ = g_head;
    if (g_head)
        g_head->prev_ = this;
    g_head = this;
    ++g_count;
}

TaskFrame::~TaskFrame() {
    (prev_ ? prev_->next_ : g_head) = next_;
    if (next_)
        next_->prev_ = prev_;
    --g_count;
}

std::size_t TaskFrame::LiveCount() {
    return g_count;
}

} // namespace detail

void DestroySuspendedTasks() {
    // Destroying one frame runs its destructors, which may end, start or resume others:
    // look again from the head every time.
    for (;;) {
        detail::TaskFrame* f = detail::g_head;
        while (f && (!f->suspended || !f->handle_))
            f = f->next_;
        if (!f)
            return;
        f->handle_.destroy();
    }
}

std::size_t LiveTaskCount() {
    return detail::TaskFrame::LiveCount();
}

} // namespace engine

/*
 * Turns the queued events of an input source into one stable snapshot per frame. Sample first
 * wipes what lasted a single frame, then feeds each polled event through Apply, and last derives
 * the pointer state from the touches or, with none listed, from the mouse. Queries only read that
 * snapshot, so their answers hold until the next Sample. Held keys, the held mouse button and live
 * touches carry over between frames.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Not owned: an Input that is destroyed while current leaves this dangling unless SetCurrent is
// called again first.
Input* g_current = nullptr;

template <class T> bool Contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
} // namespace

Input* Input::Current() {
    return g_current;
}
void Input::SetCurrent(Input* input) {
    g_current = input;
}

bool Input::KeyDown(Key key) const {
    return Contains(down_, key);
}
bool Input::KeyHeld(Key key) const {
    return Contains(held_, key);
}
bool Input::KeyUp(Key key) const {
    return Contains(up_, key);
}

void Input::Sample() {
    down_.clear();
    up_.clear();
    mouseDown_ = mouseUp_ = false;
    primaryTouchDown_ = primaryTouchUp_ = primaryTouchCanceled_ = false;
    // A finished touch stays listed for the rest of the frame in which it ended, so readers can
    // see its last phase, and is dropped here before new events arrive.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Surviving touches count as still, with no movement, unless an event below says otherwise.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }

    events_.clear();
    if (source_)
        source_->Poll(events_);
    for (const InputEvent& e : events_)
        Apply(e);

    if (!touches_.empty()) {
        auto primary = std::find_if(touches_.begin(), touches_.end(),
                                    [&](const Touch& t) { return t.id == primaryTouch_; });
        // A finger that takes over from a lifted one is a new press of the primary pointer.
        bool promoted = false;
        // With fingers 5 and 7 down and 5 primary, lifting 5 reports "up" in that frame. The next
        // Sample drops 5, the search fails, and 7 takes over with "down".
        if (primary == touches_.end()) {
            primary = touches_.begin();
            primaryTouch_ = primary->id;
            promoted = true;
        }
        const bool ended = primary->phase == TouchPhase::Ended;
        const bool canceled = primary->phase == TouchPhase::Canceled;
        pointerDown_ = primaryTouchDown_ || promoted;
        // The flags also cover an id that ended (or was cancelled) and began again within the
        // frame.
        pointerUp_ = ended || primaryTouchUp_;
        pointerCanceled_ = canceled || primaryTouchCanceled_;
        pointerHeld_ = !ended && !canceled;
        pointerPosition_ = primary->position;
    } else {
        // The primary touch can end and vanish between samples only through Apply; a mouse
        // stands in when no finger is down.
        pointerDown_ = mouseDown_ || primaryTouchDown_;
        pointerUp_ = mouseUp_ || primaryTouchUp_;
        pointerCanceled_ = primaryTouchCanceled_;
        pointerHeld_ = mouseHeld_;
        pointerPosition_ = mousePosition_;
        primaryTouch_ = -1;
    }
}

void Input::Apply(const InputEvent& e) {
    auto findTouch = [&](int id) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [&](const Touch& t) { return t.id == id; });
    };
    switch (e.kind) {
    case InputEvent::Kind::MouseDown:
        mouseHeld_ = true;
        mouseDown_ = true;
        mousePosition_ = e.position;
        break;
    case InputEvent::Kind::MouseMove:
        mousePosition_ = e.position;
        break;
    case InputEvent::Kind::MouseUp:
        mouseHeld_ = false;
        mouseUp_ = true;
        mousePosition_ = e.position;
        break;
    case InputEvent::Kind::TouchBegin: {
        auto it = findTouch(e.touchId);
        if (it == touches_.end()) {
            touches_.push_back({e.touchId, e.position, {}, TouchPhase::Began});
            it = touches_.end() - 1;
        } else {
            *it = {e.touchId, e.position, {}, TouchPhase::Began};
        }
        // A primary that ended earlier in this frame is still listed, so a finger beginning now
        // does not replace it until a later Sample.
        if (primaryTouch_ < 0 || findTouch(primaryTouch_) == touches_.end())
            primaryTouch_ = e.touchId;
        if (primaryTouch_ == e.touchId)
            primaryTouchDown_ = true;
        break;
    }
    case InputEvent::Kind::TouchMove: {
        auto it = findTouch(e.touchId);
        if (it == touches_.end())
            break;
        // Deltas add up over the frame: moves from x 10 to 12 to 15 give 5.
        it->delta += e.position - it->position;
        it->position = e.position;
        // A touch that begins and moves in one frame keeps Began, so its start is not hidden.
        if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
        break;
    }
    case InputEvent::Kind::TouchEnd: {
        auto it = findTouch(e.touchId);
        if (it == touches_.end())
            break;
        it->position = e.position;
        it->phase = TouchPhase::Ended;
        if (primaryTouch_ == e.touchId)
            primaryTouchUp_ = true;
        break;
    }
    case InputEvent::Kind::TouchCancel: {
        auto it = findTouch(e.touchId);
        if (it == touches_.end())
            break;
        it->position = e.position;
        it->phase = TouchPhase::Canceled;
        if (primaryTouch_ == e.touchId)
            primaryTouchCanceled_ = true;
        break;
    }
    case InputEvent::Kind::KeyDown:
        // Repeated key-down events for a held key are ignored, so "down" is reported once per
        // press.
        if (!Contains(held_, e.key)) {
            held_.push_back(e.key);
            down_.push_back(e.key);
        }
        break;
    case InputEvent::Kind::KeyUp:
        // A key tapped within one frame ends up in both down_ and up_ but not in held_.
        std::erase(held_, e.key);
        up_.push_back(e.key);
        break;
    }
}

} // namespace engine

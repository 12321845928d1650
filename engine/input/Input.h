#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position{};
    Vec2 delta{};
    TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame, sampled once at its start.
// The primary pointer is the first touch when there is one, otherwise the left mouse button.
// When the primary finger lifts while another stays down, that one becomes the primary pointer
// in the next frame and reports "went down" then. A press and a release in the same frame
// report both "went down" and "went up". A primary finger the system takes over (a touch
// cancelled by a gesture of its own) is no release: the pointer stops being held and reports
// "cancelled" instead of "went up", so nothing acts on where it was let go.
class Input {
public:
    static Input* Current();
    static void SetCurrent(Input* input);

    void SetSource(InputSource* source) { source_ = source; }
    InputSource* Source() const { return source_; }

    // Frame step (1): drains the source and updates the state.
    void Sample();

    bool PointerDown() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerUp() const { return pointerUp_; }
    bool PointerCanceled() const { return pointerCanceled_; }
    Vec2 PointerPosition() const { return pointerPosition_; }

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }

    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;
    bool KeyUp(Key key) const;

private:
    void Apply(const InputEvent& e);

    InputSource* source_ = nullptr;
    std::vector<InputEvent> events_;
    std::vector<Touch> touches_;
    std::vector<Key> held_, down_, up_;
    bool mouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
    Vec2 mousePosition_{};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false, pointerCanceled_ = false;
    Vec2 pointerPosition_{};
    int primaryTouch_ = -1;
    bool primaryTouchDown_ = false, primaryTouchUp_ = false, primaryTouchCanceled_ = false;
};

} // namespace engine

#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace engine {

// Turns a desktop window's raw callbacks into the engine's input events: the left mouse button
// and the cursor in framebuffer pixels with the origin at the bottom-left, and keys. Whatever
// is held when the window loses focus is released then, so a press never sticks; a release the
// platform reports again afterwards is dropped. Knows nothing of the windowing library, so its
// arithmetic is checked without a display.
class WindowInput : public InputSource {
public:
    void Poll(std::vector<InputEvent>& out) override;

    // The window's size in its own coordinates and its framebuffer's in pixels; they differ on
    // high-density screens. Cursor positions are scaled from the one to the other.
    void SetSizes(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);

    // Positions in window coordinates: origin at the top-left, y down; outside the window while
    // a drag goes on.
    void CursorMoved(double x, double y);
    void MouseButton(bool pressed, double x, double y);
    void KeyChanged(Key key, bool pressed);
    void FocusLost();

    // A window position in screen pixels (origin bottom-left, y up).
    Vec2 ToScreen(double x, double y) const;
    bool MouseHeld() const { return mouseHeld_; }

private:
    void Push(InputEvent::Kind kind, Vec2 position, Key key = Key::Unknown);

    std::vector<InputEvent> queue_;
    std::vector<Key> held_;
    bool mouseHeld_ = false;
    Vec2 cursor_{};
    double scaleX_ = 1, scaleY_ = 1;
    int framebufferHeight_ = 1;
};

} // namespace engine

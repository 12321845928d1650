/*
 * Queues input events as window callbacks arrive and hands them over in order when Poll is called.
 * The held keys and mouse state decide which presses and releases count as changes, and key events
 * carry the last cursor position. Until SetSizes has been given real sizes, positions are not
 * scaled.
 */
#include "engine/window/WindowInput.h"

#include <algorithm>

namespace engine {

void WindowInput::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

void WindowInput::SetSizes(int windowWidth, int windowHeight, int framebufferWidth,
                           int framebufferHeight) {
    // A minimised window reports zero sizes: the last real ones stay.
    if (windowWidth <= 0 || windowHeight <= 0 || framebufferWidth <= 0 || framebufferHeight <= 0)
        return;
    scaleX_ = static_cast<double>(framebufferWidth) / windowWidth;
    scaleY_ = static_cast<double>(framebufferHeight) / windowHeight;
    framebufferHeight_ = framebufferHeight;
}

// With a 540 x 960 window on a 1080 x 1920 framebuffer both scales are 2, so (100, 200) becomes
// (200, 1520).
Vec2 WindowInput::ToScreen(double x, double y) const {
    return {static_cast<float>(x * scaleX_), static_cast<float>(framebufferHeight_ - y * scaleY_)};
}

void WindowInput::Push(InputEvent::Kind kind, Vec2 position, Key key) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.key = key;
    queue_.push_back(e);
}

void WindowInput::CursorMoved(double x, double y) {
    cursor_ = ToScreen(x, y);
    Push(InputEvent::Kind::MouseMove, cursor_);
}

void WindowInput::MouseButton(bool pressed, double x, double y) {
    // Stored even when the button state is unchanged, so later key events carry the latest
    // position.
    cursor_ = ToScreen(x, y);
    if (pressed == mouseHeld_)
        return;
    mouseHeld_ = pressed;
    Push(pressed ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, cursor_);
}

void WindowInput::KeyChanged(Key key, bool pressed) {
    if (key == Key::Unknown)
        return;
    auto it = std::find(held_.begin(), held_.end(), key);
    // Equal means no change: a press of a key already in held_, or a release of one absent from
    // it. Past this check a release has a valid iterator to erase.
    if (pressed == (it != held_.end()))
        return; // auto-repeat, or a release already sent when focus went
    if (pressed)
        held_.push_back(key);
    else
        held_.erase(it);
    Push(pressed ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, cursor_, key);
}

void WindowInput::FocusLost() {
    if (mouseHeld_) {
        mouseHeld_ = false;
        Push(InputEvent::Kind::MouseUp, cursor_);
    }
    for (Key key : held_)
        Push(InputEvent::Kind::KeyUp, cursor_, key);
    held_.clear();
}

} // namespace engine

#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/math/Vec2.h"
#include "engine/web/CanvasMapping.h"

#include <string_view>
#include <vector>

namespace engine {

// Turns a page's pointer and key events into the engine's input events. Positions come in CSS
// pixels from the canvas's top-left corner (outside it while a mouse drag goes on) and go out
// in drawing-buffer pixels from the bottom-left. Each finger is a touch of its own id; the
// left mouse button is the mouse. Whatever is held when the page loses focus or hides is
// let go then (`ReleaseAll`: the mouse and keys released, touches cancelled, so a drag held
// over a pin lays no bridge), so nothing sticks; what the browser reports of those presses
// afterwards (a move, a lift, a key up) is dropped, as is a lift nothing here pressed. Knows
// nothing of the browser, so its arithmetic is checked natively.
class BrowserEvents : public InputSource {
public:
    void Poll(std::vector<InputEvent>& out) override;

    void SetSizes(double cssWidth, double cssHeight, PixelSize buffer) {
        canvas_.SetSizes(cssWidth, cssHeight, buffer);
    }
    const CanvasMapping& Canvas() const { return canvas_; }

    void TouchStarted(int id, double x, double y);
    void TouchMoved(int id, double x, double y);
    void TouchEnded(int id, double x, double y);
    // The browser took the finger over (touchcancel, a system gesture): the touch ends without
    // a release, so nothing acts on where it was.
    void TouchCanceled(int id, double x, double y);

    void MouseDown(double x, double y);
    void MouseMoved(double x, double y);
    void MouseUp(double x, double y);

    // Auto-repeats (a press of a key already held) are dropped.
    void KeyChanged(Key key, bool pressed);

    void ReleaseAll();

    bool MouseHeld() const { return mouseHeld_; }
    int TouchesHeld() const { return static_cast<int>(touches_.size()); }

private:
    struct HeldTouch {
        int id = 0;
        Vec2 position{};
    };

    void Push(InputEvent::Kind kind, Vec2 position, int touchId = 0, Key key = Key::Unknown);
    std::vector<HeldTouch>::iterator FindTouch(int id);

    CanvasMapping canvas_;
    std::vector<InputEvent> queue_;
    std::vector<HeldTouch> touches_;
    std::vector<Key> keys_;
    bool mouseHeld_ = false;
    Vec2 cursor_{}; // where the engine was last told the mouse is
};

// A DOM KeyboardEvent.code ("KeyS", "Digit3", "Numpad3", "ArrowLeft", "F5", "Space", ...):
// the key's place on the keyboard, whatever the layout. Unknown for keys the engine has no
// name for.
Key KeyFromCode(std::string_view code);

} // namespace engine

#include "engine/web/BrowserInput.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <utility>

// Where the canvas's top-left corner is in the window, in CSS pixels: the mouse's moves and
// release come from the window, in its coordinates.
// clang-format off
EM_JS(void, pb_canvas_origin, (const char* selector, double* left, double* top), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});
// clang-format on

namespace engine {

namespace {

BrowserInput& From(void* userData) {
    return *static_cast<BrowserInput*>(userData);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    BrowserInput& input = From(userData);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue; // every finger on the screen is listed; only the changed ones are news
        const auto x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input.Events().TouchStarted(static_cast<int>(t.identifier), x, y);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input.Events().TouchMoved(static_cast<int>(t.identifier), x, y);
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            input.Events().TouchCanceled(static_cast<int>(t.identifier), x, y);
            break;
        default:
            input.Events().TouchEnded(static_cast<int>(t.identifier), x, y);
            break;
        }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        input.Gesture();
    return EM_TRUE;
}

// Mouse positions relative to the canvas, whichever element the event came from.
void CanvasPoint(BrowserInput& input, const EmscriptenMouseEvent& e, double& x, double& y) {
    double left = 0, top = 0;
    pb_canvas_origin(input.CanvasSelector().c_str(), &left, &top);
    x = static_cast<double>(e.clientX) - left;
    y = static_cast<double>(e.clientY) - top;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    BrowserInput& input = From(userData);
    double x = 0, y = 0;
    CanvasPoint(input, *e, x, y);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0)
            return EM_FALSE;
        input.Events().MouseDown(x, y);
        input.Gesture();
        return EM_TRUE; // no text selection, no drag of the canvas as an image
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input.Events().MouseMoved(x, y);
        // Held, the page must not select what the drag passes over; otherwise it is the page's.
        return input.Events().MouseHeld() ? EM_TRUE : EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP: {
        if (e->button != 0)
            return EM_FALSE;
        const bool ours = input.Events().MouseHeld();
        input.Events().MouseUp(x, y);
        input.Gesture();
        return ours ? EM_TRUE : EM_FALSE;
    }
    default:
        return EM_FALSE;
    }
}

// Keys the browser itself answers (reload, full screen, its tools) and any chord with a
// modifier stay the browser's; the game still sees them.
bool LeftToTheBrowser(Key key, const EmscriptenKeyboardEvent& e) {
    if (e.ctrlKey || e.metaKey || e.altKey)
        return true;
    return key == Key::Unknown || (key >= Key::F1 && key <= Key::F12);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* userData) {
    BrowserInput& input = From(userData);
    const Key key = KeyFromCode(e->code);
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (!(pressed && e->repeat))
        input.Events().KeyChanged(key, pressed);
    input.Gesture();
    return LeftToTheBrowser(key, *e) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* userData) {
    From(userData).ReleaseAll();
    return EM_FALSE;
}

// Sets every listener to this input's handlers, or (none) takes them all away again.
void Listen(const char* canvas, BrowserInput* input) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const bool on = input != nullptr;
    emscripten_set_touchstart_callback(canvas, input, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(canvas, input, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(canvas, input, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(canvas, input, EM_FALSE, on ? OnTouch : nullptr);
    emscripten_set_mousedown_callback(canvas, input, EM_FALSE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(window, input, EM_FALSE, on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(window, input, EM_FALSE, on ? OnMouse : nullptr);
    emscripten_set_keydown_callback(window, input, EM_FALSE, on ? OnKey : nullptr);
    emscripten_set_keyup_callback(window, input, EM_FALSE, on ? OnKey : nullptr);
    emscripten_set_blur_callback(window, input, EM_FALSE, on ? OnBlur : nullptr);
}

} // namespace

BrowserInput::BrowserInput(std::string canvasSelector)
    : canvasSelector_(std::move(canvasSelector)) {
    Listen(canvasSelector_.c_str(), this);
}

BrowserInput::~BrowserInput() {
    Listen(canvasSelector_.c_str(), nullptr);
}

} // namespace engine

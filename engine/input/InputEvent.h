#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vec2.h"

#include <vector>

namespace engine {

// One raw event from a device backend or a script, in screen pixels (origin bottom-left).
struct InputEvent {
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel, // the system took the finger (a gesture of its own): not a release
        KeyDown,
        KeyUp
    };

    Kind kind = Kind::MouseMove;
    Vec2 position{};
    int touchId = 0;
    Key key = Key::Unknown;
};

// Where the events of a frame come from: a window backend, a browser, or a test script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the last call, oldest first.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

} // namespace engine

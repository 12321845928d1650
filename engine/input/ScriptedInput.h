#pragma once

#include "engine/input/InputEvent.h"

#include <vector>

namespace engine {

// Input written by a test or by the autoplay player: queued events arrive at the next sample.
class ScriptedInput : public InputSource {
public:
    void Poll(std::vector<InputEvent>& out) override;

    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void TouchBegin(int id, Vec2 position);
    void TouchMove(int id, Vec2 position);
    void TouchEnd(int id, Vec2 position);
    void TouchCancel(int id, Vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Down and up in the same frame.
    void KeyPress(Key key);

    bool Empty() const { return queue_.empty(); }

private:
    void Push(InputEvent::Kind kind, Vec2 position, int id = 0, Key key = Key::Unknown);

    std::vector<InputEvent> queue_;
};

} // namespace engine

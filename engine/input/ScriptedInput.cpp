/*
 * Turns scripted calls into InputEvents: the input methods all go through Push into one queue,
 * which Poll hands over whole and then empties.
 */
#include "engine/input/ScriptedInput.h"

namespace engine {

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    // Without this the next Poll would deliver the same events again.
    queue_.clear();
}

void ScriptedInput::Push(InputEvent::Kind kind, Vec2 position, int id, Key key) {
    // The braces fill InputEvent in its declaration order, so the two must stay in step.
    queue_.push_back({kind, position, id, key});
}

void ScriptedInput::Press(Vec2 p) {
    Push(InputEvent::Kind::MouseDown, p);
}
void ScriptedInput::Move(Vec2 p) {
    Push(InputEvent::Kind::MouseMove, p);
}
void ScriptedInput::Release(Vec2 p) {
    Push(InputEvent::Kind::MouseUp, p);
}
void ScriptedInput::TouchBegin(int id, Vec2 p) {
    Push(InputEvent::Kind::TouchBegin, p, id);
}
void ScriptedInput::TouchMove(int id, Vec2 p) {
    Push(InputEvent::Kind::TouchMove, p, id);
}
void ScriptedInput::TouchEnd(int id, Vec2 p) {
    Push(InputEvent::Kind::TouchEnd, p, id);
}
void ScriptedInput::TouchCancel(int id, Vec2 p) {
    Push(InputEvent::Kind::TouchCancel, p, id);
}
void ScriptedInput::KeyDown(Key key) {
    Push(InputEvent::Kind::KeyDown, {}, 0, key);
}
void ScriptedInput::KeyUp(Key key) {
    Push(InputEvent::Kind::KeyUp, {}, 0, key);
}

void ScriptedInput::KeyPress(Key key) {
    // Queued first because Poll keeps push order, so the reader sees down before up.
    KeyDown(key);
    KeyUp(key);
}

} // namespace engine

/*
 * Sets and reads a rope's rest length, finding the rope afresh on each call; without one, setting
 * does nothing and reading gives 0.
 */
#include "engine/rope/RopeCursor.h"

#include "engine/core/SceneObject.h"

namespace engine {

Rope* RopeCursor::Target() const {
    if (Rope* target = rope.Get())
        return target;
    // Also reached when a handle was set but now gives null.
    return Owner().GetComponent<Rope>();
}

void RopeCursor::SetLength(float length) {
    if (Rope* target = Target())
        target->SetRestLength(length);
}

float RopeCursor::Length() const {
    const Rope* target = Target();
    return target ? target->RestLength() : 0.0f;
}

} // namespace engine

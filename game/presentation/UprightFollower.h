#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps its node on a target point and upright, turned only about the vertical as `_facing`
// faces: what it carries (the hero's crown stack) goes with the head as the figure runs and
// sways on a rope, yet never tilts with it. It moves in the drawing pass, after the animation,
// the rope and the physics have placed the figure, so the stack is drawn where the head is this
// frame. While `_while` (if set) is disabled, it stays where it is: a fallen figure's ragdoll
// takes no stack along.
class UprightFollower : public engine::Component {
public:
    engine::Handle<engine::Transform> _target;
    engine::Handle<engine::Transform> _facing;
    engine::Handle<engine::Component> _while;
    engine::Vec3 _offset{}; // world offset from the target

    // Moves the node now (the drawing pass does it every frame).
    void Follow();

protected:
    void OnDraw() override { Follow(); }
};

} // namespace game

#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace engine {
class RopeChain;
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class HeroAnimator;

// Walks a figure to points at a constant speed, and over a rope bridge link by link, riding each
// link. Every move is a task that completes when its last tween does.
class CharacterMove : public engine::Component {
public:
    float _speed = 3; // world units per second; must be positive
    engine::Handle<HeroAnimator> _heroAnimator;
    engine::Handle<engine::Transform> _transform;

    void Init(engine::Transform* transform, HeroAnimator* animator);
    float GetMoveTime(engine::Vec3 p1, engine::Vec3 p2) const;

    // The bridge run: to p1, over the chain's active links (collected now) in order, to p2, then
    // the ending (the dance facing -Z when the stage is won, else Idle).
    engine::Task<> Move(engine::RopeChain* renderer, engine::Vec3 p1, engine::Vec3 p2);
    // Runs straight to p (speed 0: `_speed`), then the ending.
    engine::Task<> Move(engine::Vec3 p, float speed);
    // Rides every link that is active when reached, one after another.
    engine::Task<> FollowPoints(std::vector<engine::Handle<engine::SceneObject>> points);
    // Straight walk to p, rotation untouched (speed 0: `_speed`).
    engine::Task<> FollowPoint(engine::Vec3 p, float speed);
    // Walk to p riding on obj; ends detached, upright, facing world +Z.
    engine::Task<> FollowPoint(engine::SceneObject* obj, engine::Vec3 p);
    void LookAt(engine::Vec3 p);
    void LookAtDirection(engine::Vec3 dir);

private:
    // The end of a run: the dance facing -Z when the stage is won, else Idle.
    void PlayEnding();
};

} // namespace game

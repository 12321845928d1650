#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Transform;
class GroupTransparency;

// Factories for the common tweens. Each returns a tween already registered with
// TweenManager::Current(), so it starts on the next update; set its ease, delay and callbacks
// right away. Without a current manager the error is logged and the tween comes back ended.
// Transform and group tweens are bound to their node: they stop quietly once it is destroyed,
// and TweenManager::KillOf(node) ends them.
namespace tweens {

// World position.
std::shared_ptr<Vec3Tween> Move(Transform& transform, Vec3 to, float duration);
std::shared_ptr<Vec3Tween> LocalMove(Transform& transform, Vec3 to, float duration);
// Local x only; y and z stay free for other code to change meanwhile.
std::shared_ptr<FloatTween> LocalMoveX(Transform& transform, float x, float duration);

// World position with `count` hops of `height` along world up on the way.
std::shared_ptr<JumpTween> Jump(Transform& transform, Vec3 to, float height, int count,
                                float duration);
// The same in the parent's space (hops along the parent's up).
std::shared_ptr<JumpTween> LocalJump(Transform& transform, Vec3 to, float height, int count,
                                     float duration);

// World rotation, turning the shorter way at an even speed.
std::shared_ptr<QuatTween> Rotate(Transform& transform, Quat to, float duration);
std::shared_ptr<QuatTween> LocalRotate(Transform& transform, Quat to, float duration);
// Euler angles in degrees (as Quat::Euler); also the shorter way, so a full turn is no turn.
std::shared_ptr<QuatTween> RotateEuler(Transform& transform, Vec3 degrees, float duration);
std::shared_ptr<QuatTween> LocalRotateEuler(Transform& transform, Vec3 degrees, float duration);

// Local scale.
std::shared_ptr<Vec3Tween> Scale(Transform& transform, Vec3 to, float duration);
std::shared_ptr<Vec3Tween> Scale(Transform& transform, float to, float duration);

// The group's alpha.
std::shared_ptr<FloatTween> Fade(GroupTransparency& group, float to, float duration);

// An empty sequence to fill with Append, Join and Insert.
std::shared_ptr<engine::Sequence> Sequence();

namespace detail {
// Adds `tween` to the current manager, or ends it when there is none.
void Register(const TweenPtr& tween);
} // namespace detail

// Any value reached through a getter and a setter: float, Vec2, Vec3, Vec4, Color or Quat
// (which turns by slerp). Not bound to anything: if the accessors reach into a node, bind the tween
// to it with SetTarget.
template <Tweenable T>
std::shared_ptr<ValueTween<T>> To(std::type_identity_t<std::function<T()>> getter,
                                  std::type_identity_t<std::function<void(T)>> setter, T to,
                                  float duration) {
    auto tween =
        std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
    detail::Register(tween);
    return tween;
}

} // namespace tweens
} // namespace engine

/*
 * Builds tweens over scene components and hands each to the current TweenManager before returning
 * it. The transform factories mostly just choose a pair of accessors: TransformTween wraps them
 * for plain values, JumpOf for hops, and Fade writes its own for a group. The accessors reach the
 * component through a Handle, and the tween also carries a binding to the owner. No value is read
 * here for value tweens; ValueTween calls the getter once the tween starts.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupTransparency.h"

#include <utility>

namespace engine::tweens {

namespace detail {

void Register(const TweenPtr& tween) {
    if (TweenManager* manager = TweenManager::Current()) {
        manager->Add(tween);
        return;
    }
    Log::Error("No tween manager is current; the tween will not play");
    // The factories still return this tween, so callers can go on setting it up without a null
    // check.
    tween->Kill();
}

} // namespace detail

namespace {

TweenBinding BindingOf(Transform& transform) {
    return {&transform.Owner(), transform.Token()};
}

// A tween of one transform property. The tween checks the node is alive before every access;
// the handle makes a stale access read nothing rather than freed memory.
template <class T, class Get, class Set>
std::shared_ptr<ValueTween<T>> TransformTween(Transform& transform, T to, float duration, Get get,
                                              Set set) {
    // Captured by value in both accessors, since they outlive this call and its reference
    // parameter.
    Handle<Transform> h(&transform);
    auto tween = std::make_shared<ValueTween<T>>(
        [h, get]() -> T {
            Transform* t = h.Get();
            return t ? get(*t) : T{};
        },
        [h, set](T value) {
            if (Transform* t = h.Get())
                set(*t, value);
        },
        to, duration, BindingOf(transform));
    detail::Register(tween);
    return tween;
}

std::shared_ptr<JumpTween> JumpOf(Transform& transform, Vec3 to, float height, int count,
                                  float duration, bool local) {
    // Both accessors capture `local`, so reading and writing stay in the same space. Mixing them
    // would misplace a node whose parent is not at the origin.
    Handle<Transform> h(&transform);
    auto tween = std::make_shared<JumpTween>(
        [h, local]() -> Vec3 {
            Transform* t = h.Get();
            return t ? (local ? t->LocalPosition() : t->Position()) : Vec3{};
        },
        [h, local](Vec3 p) {
            if (Transform* t = h.Get()) {
                if (local)
                    t->SetLocalPosition(p);
                else
                    t->SetPosition(p);
            }
        },
        to, height, count, duration, BindingOf(transform));
    detail::Register(tween);
    return tween;
}

} // namespace

// Each step writes a world position, so a parent that moves meanwhile does not shift the path.
std::shared_ptr<Vec3Tween> Move(Transform& transform, Vec3 to, float duration) {
    return TransformTween<Vec3>(
        transform, to, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vec3 p) { t.SetPosition(p); });
}

// The path is relative to the parent, so the node still follows a parent that moves.
std::shared_ptr<Vec3Tween> LocalMove(Transform& transform, Vec3 to, float duration) {
    return TransformTween<Vec3>(
        transform, to, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vec3 p) { t.SetLocalPosition(p); });
}

std::shared_ptr<FloatTween> LocalMoveX(Transform& transform, float x, float duration) {
    return TransformTween<float>(
        transform, x, duration, [](Transform& t) { return t.LocalPosition().x; },
        [](Transform& t, float v) {
            // Read afresh on each step to keep y and z current. Halfway from x 0 to 10 with even
            // easing, if other code has just set y to 8, this writes x 5 and leaves y at 8.
            Vec3 p = t.LocalPosition();
            p.x = v;
            t.SetLocalPosition(p);
        });
}

std::shared_ptr<JumpTween> Jump(Transform& transform, Vec3 to, float height, int count,
                                float duration) {
    return JumpOf(transform, to, height, count, duration, false);
}

std::shared_ptr<JumpTween> LocalJump(Transform& transform, Vec3 to, float height, int count,
                                     float duration) {
    return JumpOf(transform, to, height, count, duration, true);
}

// The target is normalized first because the tween's last step writes it as given, without
// blending. A quaternion of length 2 is scaled to length 1.
std::shared_ptr<QuatTween> Rotate(Transform& transform, Quat to, float duration) {
    return TransformTween<Quat>(
        transform, to.Normalized(), duration, [](Transform& t) { return t.Rotation(); },
        [](Transform& t, Quat q) { t.SetRotation(q); });
}

std::shared_ptr<QuatTween> LocalRotate(Transform& transform, Quat to, float duration) {
    return TransformTween<Quat>(
        transform, to.Normalized(), duration, [](Transform& t) { return t.LocalRotation(); },
        [](Transform& t, Quat q) { t.SetLocalRotation(q); });
}

// Only the final orientation survives the conversion. Starting from no rotation, 270 degrees about
// one axis plays as a 90 degree turn the other way.
std::shared_ptr<QuatTween> RotateEuler(Transform& transform, Vec3 degrees, float duration) {
    return Rotate(transform, Quat::Euler(degrees), duration);
}

std::shared_ptr<QuatTween> LocalRotateEuler(Transform& transform, Vec3 degrees, float duration) {
    return LocalRotate(transform, Quat::Euler(degrees), duration);
}

std::shared_ptr<Vec3Tween> Scale(Transform& transform, Vec3 to, float duration) {
    return TransformTween<Vec3>(
        transform, to, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vec3 s) { t.SetLocalScale(s); });
}

// Each axis blends from its own start: with even easing, a scale of (1, 2, 4) going to 2 is (1.5,
// 2, 3) halfway.
std::shared_ptr<Vec3Tween> Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vec3{to, to, to}, duration);
}

// Only this group's own alpha changes; AlphaInHierarchy multiplies it with the others. Fading to
// 0.5 under a parent group at 0.5 ends at 0.25.
std::shared_ptr<FloatTween> Fade(GroupTransparency& group, float to, float duration) {
    Handle<GroupTransparency> h(&group);
    auto tween = std::make_shared<FloatTween>(
        [h]() {
            GroupTransparency* g = h.Get();
            return g ? g->alpha : 0.0f;
        },
        [h](float a) {
            if (GroupTransparency* g = h.Get())
                g->alpha = a;
        },
        to, duration, TweenBinding{&group.Owner(), group.Token()});
    detail::Register(tween);
    return tween;
}

// Registered while still empty, so the caller should fill it before the manager's next Update. The
// type is written engine::Sequence because the plain name means this function here.
std::shared_ptr<engine::Sequence> Sequence() {
    auto sequence = std::make_shared<engine::Sequence>();
    detail::Register(sequence);
    return sequence;
}

} // namespace engine::tweens

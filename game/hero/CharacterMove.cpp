/*
 * Moves a figure with linear tweens whose length in time is distance over speed, and chains them
 * into runs of awaited steps that close with an ending animation. Objects may be destroyed while a
 * step waits, so a run keeps a handle to its mover and tests it after each wait before using a
 * member again. With no figure in `_transform` a step finishes at once.
 */
#include "game/hero/CharacterMove.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/rope/RopeChain.h"
#include "engine/tween/Tweens.h"
#include "game/core/Stage.h"
#include "game/hero/HeroAnimator.h"
#include "game/util/TweenExtentions.h"

#include <utility>

namespace game {

namespace {

// Needs a direction that is not zero, since it normalizes it; both callers test for that first.
void Face(engine::Transform& transform, engine::Vec3 direction) {
    transform.SetRotation(engine::Quat::LookRotation(direction.Normalized(), engine::Vec3::Up()));
}

} // namespace

void CharacterMove::Init(engine::Transform* transform, HeroAnimator* animator) {
    _transform = transform;
    _heroAnimator = animator;
}

float CharacterMove::GetMoveTime(engine::Vec3 p1, engine::Vec3 p2) const {
    // The straight line only: 6 units at speed 3 take 2 seconds, whatever a bridge between the
    // points would add.
    return engine::Vec3::Distance(p1, p2) / _speed;
}

// Steps reach the figure and this mover through handles after every wait. A figure destroyed
// meanwhile stops its tween, so the move waits for good and touches nothing; a mover destroyed
// meanwhile ends the move once the leg under way is done.
engine::Task<> CharacterMove::Move(engine::RopeChain* renderer, engine::Vec3 p1, engine::Vec3 p2) {
    engine::Handle<CharacterMove> self(this);
    // Gathered before the first wait, so the rope is not touched again later in the run. A null
    // rope leaves the list empty, and the figure goes from p1 straight to p2.
    std::vector<engine::Handle<engine::SceneObject>> points;
    if (renderer)
        for (const engine::Handle<engine::SceneObject>& link : renderer->Links())
            if (link && link->ActiveInHierarchy())
                points.push_back(link);

    if (HeroAnimator* animator = _heroAnimator.Get())
        animator->PlayAnim(HeroAnimator::State::Run);
    co_await FollowPoint(p1, 0);
    if (!self)
        co_return;
    co_await FollowPoints(std::move(points));
    if (!self)
        co_return;
    co_await FollowPoint(p2, 0);
    if (!self)
        co_return;
    PlayEnding();
}

engine::Task<> CharacterMove::Move(engine::Vec3 p, float speed) {
    engine::Handle<CharacterMove> self(this);
    if (HeroAnimator* animator = _heroAnimator.Get())
        animator->PlayAnim(HeroAnimator::State::Run);
    co_await FollowPoint(p, speed);
    if (!self)
        co_return;
    PlayEnding();
}

engine::Task<>
CharacterMove::FollowPoints(std::vector<engine::Handle<engine::SceneObject>> points) {
    engine::Handle<CharacterMove> self(this);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Looked up again on arrival, because a link may have been destroyed or switched off since
        // the list was made. Its position is also read only now, as the rope may have moved.
        engine::SceneObject* link = points[i].Get();
        if (!link || !link->ActiveInHierarchy())
            continue;
        co_await FollowPoint(link, link->GetTransform().Position());
        if (!self)
            co_return;
    }
}

engine::Task<> CharacterMove::FollowPoint(engine::Vec3 p, float speed) {
    engine::Transform* transform = _transform.Get();
    if (!transform)
        co_return;
    if (speed == 0)
        speed = _speed;
    const float duration = engine::Vec3::Distance(transform->Position(), p) / speed;
    auto tween = engine::tweens::Move(*transform, p, duration);
    tween->SetEase(engine::Ease::Linear);
    // Nothing follows this wait, so no handle has to be tested here.
    co_await TweenExtentions::OnCompleteAsync(tween);
}

engine::Task<> CharacterMove::FollowPoint(engine::SceneObject* obj, engine::Vec3 p) {
    // A copy kept in the task itself, so the figure can still be detached after the wait even if
    // the mover is gone.
    engine::Handle<engine::Transform> figure = _transform;
    if (!figure || !obj)
        co_return;
    engine::Transform& link = obj->GetTransform();
    const float duration = engine::Vec3::Distance(figure->Position(), p) / _speed;
    // The figure becomes the link's child and moves in the link's space, so a swinging link
    // carries it along. FollowPoints passes the link's own position, which makes the local target
    // the origin: the figure ends on the link wherever that has swung to.
    figure->SetParent(&link, true);
    LookAt(p);
    auto tween = engine::tweens::LocalMove(*figure, link.InverseTransformPoint(p), duration);
    tween->SetEase(engine::Ease::Linear);
    co_await TweenExtentions::OnCompleteAsync(tween);
    if (engine::Transform* transform = figure.Get()) {
        // A top-level node again, whatever it hung from before the ride; upright, facing +Z.
        transform->SetParent(nullptr, true);
        transform->SetRotation(engine::Quat::Identity());
    }
}

void CharacterMove::LookAt(engine::Vec3 p) {
    engine::Transform* transform = _transform.Get();
    if (!transform)
        return;
    // Points towards p, unlike Character::LookAt, which turns the figure away from its point.
    engine::Vec3 d = p - transform->Position();
    d.y = 0;
    if (d.SqrLength() > 0)
        Face(*transform, d);
}

void CharacterMove::LookAtDirection(engine::Vec3 dir) {
    engine::Transform* transform = _transform.Get();
    engine::Vec3 d{dir.x, 0, dir.z};
    if (transform && d.SqrLength() > 0)
        Face(*transform, d);
}

void CharacterMove::PlayEnding() {
    // The state is read when the run ends, so a stage won on the way still gets the dance. A
    // missing stage counts as not won.
    const Stage* stage = Stage::Instance.Get();
    HeroAnimator* animator = _heroAnimator.Get();
    if (stage && stage->State() == StageState::Win) {
        LookAtDirection({0, 0, -1});
        if (animator)
            animator->PlayAnim(HeroAnimator::State::HipHopDance);
    } else if (animator) {
        animator->PlayAnim(HeroAnimator::State::Idle);
    }
}

} // namespace game

/*
 * Passes a figure's commands on to its animation player, ragdoll and mover, skipping whichever
 * handle is empty. Kill and Resurect are opposites, switching between animation and ragdoll, and
 * OnFirstActive gives the mover the transform and animator it works with.
 */
#include "game/hero/Character.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/RagdollController.h"

namespace game {

float Character::MoveTime(engine::Vec3 p1, engine::Vec3 p2) const {
    // Inside this class the plain name CharacterMove means the accessor, so the type needs
    // `game::`.
    if (const game::CharacterMove* move = _characterMove.Get())
        return move->GetMoveTime(p1, p2);
    return 0;
}

void Character::PlayAnim(HeroAnimator::State state) {
    if (HeroAnimator* animator = _heroAnimator.Get())
        animator->PlayAnim(state);
}

void Character::Kill(engine::Vec3 force) {
    if (HeroAnimator* animator = _heroAnimator.Get())
        animator->Disable();
    if (RagdollController* ragdoll = _ragdollController.Get())
        ragdoll->SetRagdoll(force);
}

void Character::Resurect(engine::Vec3 pos) {
    GetTransform().SetPosition(pos);
    if (HeroAnimator* animator = _heroAnimator.Get())
        animator->Enable();
    if (RagdollController* ragdoll = _ragdollController.Get())
        ragdoll->SetRagdollKinematic(true);
}

void Character::Deactivate() {
    Owner().SetActive(false);
}

void Character::LookAt(engine::Vec3 p) {
    engine::Transform& transform = GetTransform();
    engine::Vec3 away = transform.Position() - p;
    away.y = 0;
    // Directly above or below p nothing is left once the height is dropped, and a zero vector
    // gives no direction, so the old rotation stays.
    if (away.SqrLength() > 0)
        transform.SetRotation(engine::Quat::LookRotation(away.Normalized(), engine::Vec3::Up()));
}

void Character::RotateToTarget(engine::Vec3 dir) {
    // Dropping y keeps the figure upright: (0, 5, 2) turns it towards (0, 0, -2), while (0, 5, 0)
    // leaves it as it was.
    engine::Vec3 back{-dir.x, 0, -dir.z};
    if (back.Length() > 0.001f)
        GetTransform().SetRotation(
            engine::Quat::LookRotation(back.Normalized(), engine::Vec3::Up()));
}

void Character::OnFirstActive() {
    if (RagdollController* ragdoll = _ragdollController.Get())
        ragdoll->SetRagdollKinematic(true);
    if (game::CharacterMove* move = _characterMove.Get())
        move->Init(&GetTransform(), _heroAnimator.Get());
}

} // namespace game

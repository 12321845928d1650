/*
 * Fires sparks over a pin that has been taken and colours a castle's debris. Every attack is
 * reported to fresh_, which later decides whether the announced capture earns a burst. The one
 * spark emitter serves all pins, so Burst sets its colour, speed and place each time before
 * emitting. Debris is coloured at the attack instead, ahead of the outcome.
 */
#include "game/presentation/CaptureBurst.h"

#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/CastleViewController.h"
#include "game/core/EventsManager.h"
#include "game/level/PinPoint.h"
#include "game/presentation/CaptureLook.h"

#include <algorithm>

namespace game {

void CaptureBurst::OnCreated() {
    EventsManager::OnAttackPoint.Subscribe(this, &CaptureBurst::OnAttackPoint);
    EventsManager::OnPointCaptured.Subscribe(this, &CaptureBurst::OnPointCaptured);
}

void CaptureBurst::OnDestroyed() {
    EventsManager::OnAttackPoint.Unsubscribe(this, &CaptureBurst::OnAttackPoint);
    EventsManager::OnPointCaptured.Unsubscribe(this, &CaptureBurst::OnPointCaptured);
}

void CaptureBurst::OnAttackPoint(PinPoint*, PinPoint* pin) {
    fresh_.Attacked(pin);
    if (pin && !pin->IfConquered())
        TintDebris(*pin);
}

void CaptureBurst::OnPointCaptured(PinPoint* pin, bool ifCaptured) {
    if (fresh_.Captured(pin, ifCaptured))
        Burst(*pin);
}

void CaptureBurst::Burst(PinPoint& pin) {
    engine::ParticleEmitter* sparks = _sparks.Get();
    const CaptureLook look = CaptureLook::For(pin.Type());
    // A kind with no sparks, such as EnemyAdd, stops here and leaves the shared emitter as it was.
    if (!sparks || look.sparks <= 0)
        return;
    // The owner a capture makes, even when the hero has already bridged on (which makes it a
    // plain Hero pin before its outcome is announced).
    engine::Color colour = sparks->color;
    // Without a palette colour the emitter keeps the one it has, perhaps from an earlier burst. A
    // whiten of 0.7 leaves 30 % of the owner's colour.
    if (CaptureLook::OwnerColour(PinOwnerType::HeroCurrent, colour))
        sparks->color = engine::Color::Lerp(colour, engine::Color::White(), look.whiten);
    sparks->speed = look.sparkSpeed;
    engine::Transform& at = sparks->GetTransform();
    at.SetPositionAndRotation(pin.Position() + engine::Vec3{0, _lift, 0},
                              engine::Quat::Euler(-90, 0, 0)); // forward points up
    sparks->Emit(look.sparks);
}

void CaptureBurst::TintDebris(PinPoint& pin) {
    const auto* castle = dynamic_cast<const AttackAnimationCastle*>(pin.AttackAnimation());
    const CastleViewController* view = castle ? castle->_castleController.Get() : nullptr;
    engine::ParticleEmitter* debris = view ? view->_particles.Get() : nullptr;
    engine::Color hero;
    if (!debris || !CaptureLook::OwnerColour(PinOwnerType::HeroCurrent, hero))
        return;
    // Handles whose emitter is gone are dropped here, so the list does not grow with dead entries.
    std::erase_if(tinted_, [](const engine::Handle<engine::ParticleEmitter>& h) { return !h; });
    if (std::any_of(tinted_.begin(), tinted_.end(),
                    [debris](const auto& h) { return h.Get() == debris; }))
        return; // tinted once, so a second look does not deepen it
    // The mix starts from the present colour, so it is not repeatable: two passes at 0.55 would
    // bring the hero's share to 1 - 0.45 * 0.45, about 80 %.
    debris->color = engine::Color::Lerp(debris->color, hero, _debrisTint);
    tinted_.emplace_back(debris);
}

} // namespace game

/*
 * Two events open and close a crossing, and in between each frame adds the hero's ground distance
 * and the game time since the last step. A step sounds once both the stride and the minimum
 * interval are reached.
 */
#include "game/presentation/StepSounds.h"

#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/presentation/SoundCue.h"

#include <cmath>

namespace game {

void StepSounds::OnCreated() {
    EventsManager::OnPointsConnected.Subscribe(this, &StepSounds::OnPointsConnected);
    EventsManager::OnAttackPoint.Subscribe(this, &StepSounds::OnAttackPoint);
}

void StepSounds::OnDestroyed() {
    EventsManager::OnPointsConnected.Unsubscribe(this, &StepSounds::OnPointsConnected);
    EventsManager::OnAttackPoint.Unsubscribe(this, &StepSounds::OnAttackPoint);
}

void StepSounds::OnPointsConnected(PinPoint*, PinPoint*, engine::RopeChain*) {
    crossing_ = true;
    setOff_ = false;
    travelled_ = 0;
}

void StepSounds::OnAttackPoint(PinPoint*, PinPoint*) {
    crossing_ = false;
}

void StepSounds::OnAfterFrame() {
    const Hero* hero = HeroController::CurrentHero();
    if (!crossing_ || !hero)
        return;
    const engine::Vec3 at = hero->GetTransform().Position();
    // The starting position is taken on the crossing's first frame with a hero, so the distance
    // from an earlier place isn't counted as walking.
    if (!setOff_) {
        setOff_ = true;
        last_ = at;
        sinceStep_ = 0;
        SoundCue::Play(cues::kStep);
        return;
    }
    if (const engine::Scheduler* scheduler = engine::Scheduler::Current())
        sinceStep_ += scheduler->GetClock().DeltaTime();
    // Along the ground: the rope's sway lifts and drops the hero without a step.
    const engine::Vec3 moved{at.x - last_.x, 0, at.z - last_.z};
    last_ = at;
    travelled_ += moved.Length();
    // Distance keeps adding up while the interval holds a step back.
    if (!(_stride > 0) || travelled_ < _stride || sinceStep_ < _minInterval)
        return;
    // Keeps the remainder so the rhythm doesn't drift, but drops whole strides: 1.8 travelled with
    // a stride of 0.85 gives one step and leaves 0.1.
    travelled_ = std::fmod(travelled_, _stride);
    sinceStep_ = 0;
    SoundCue::Play(cues::kStep);
}

} // namespace game

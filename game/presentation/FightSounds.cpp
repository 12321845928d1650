/*
 * Plays the sounds of one fight at a time. An attack on a pin not yet held arms the state (pin,
 * guard or castle, punch not heard), the frame step watches the figures' animation for a landed
 * punch, and the outcome disarms it. The closing blow at a guard comes from its own event, while a
 * castle's throw is noticed by polling the hero's player. An unset pin means no fight, and the
 * other flags are read only while it is set.
 */
#include "game/presentation/FightSounds.h"

#include "engine/anim/Animator.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/presentation/FallenFade.h"
#include "game/presentation/SoundCue.h"

namespace game {

namespace {

// The animation player moving a figure's body; none for a missing figure or one without.
const engine::Animator* PlayerOf(const Character* figure) {
    const HeroAnimator* animator = figure ? figure->_heroAnimator.Get() : nullptr;
    return animator ? animator->_animator.Get() : nullptr;
}

} // namespace

void FightSounds::OnCreated() {
    EventsManager::OnAttackPoint.Subscribe(this, &FightSounds::OnAttackPoint);
    EventsManager::OnPointCaptured.Subscribe(this, &FightSounds::OnPointCaptured);
    AttackAnimationEnemy::OnBlow.Subscribe(this, &FightSounds::OnBlow);
}

void FightSounds::OnDestroyed() {
    EventsManager::OnAttackPoint.Unsubscribe(this, &FightSounds::OnAttackPoint);
    EventsManager::OnPointCaptured.Unsubscribe(this, &FightSounds::OnPointCaptured);
    AttackAnimationEnemy::OnBlow.Unsubscribe(this, &FightSounds::OnBlow);
}

void FightSounds::OnAttackPoint(PinPoint*, PinPoint* pin2) {
    // Cleared before any early return, so a new attack ends the watch on the previous fight even
    // if it starts none itself.
    pin_.Reset();
    guard_.Reset();
    if (!pin2 || pin2->IfConquered())
        return; // a pin the hero holds already is not fought over
    IAttackAnimation* fight = pin2->AttackAnimation();
    if (auto* guarded = dynamic_cast<AttackAnimationEnemy*>(fight)) {
        guard_ = guarded->_enemy;
        castle_ = false;
    } else if (dynamic_cast<AttackAnimationCastle*>(fight)) {
        castle_ = true;
    } else {
        return;
    }
    pin_ = pin2;
    punched_ = false;
}

void FightSounds::OnPointCaptured(PinPoint* point, bool) {
    // An outcome for another pin leaves the current fight armed.
    if (point == pin_.Get()) {
        pin_.Reset();
        guard_.Reset();
    }
}

void FightSounds::OnBlow(PinPoint*, bool heroWon) {
    SoundCue::Play(heroWon ? cues::kKick : cues::kHit);
}

bool FightSounds::IfPunchLanded(const Character* figure) const {
    const engine::Animator* player = PlayerOf(figure);
    // A switched-off player does not count, so a body thrown in mid-punch lands no punch. With the
    // default share of 0.5, a punch at 0.4 is not there yet and one at 0.55 is.
    return player && player->Enabled() &&
           player->CurrentState() == HeroAnimator::StateName(HeroAnimator::State::Punch) &&
           player->NormalizedTime() >= _punchLands;
}

void FightSounds::OnAfterFrame() {
    if (!pin_)
        return;
    const Hero* hero = HeroController::CurrentHero();
    const Character* figure = hero ? hero->Character() : nullptr;
    // The first fist to land, hero's or guard's, uses up the fight's single punch sound. In a
    // castle fight the guard is empty, so only the hero can set it off.
    if (!punched_ && (IfPunchLanded(figure) || IfPunchLanded(guard_.Get()))) {
        punched_ = true;
        SoundCue::Play(cues::kHit);
    }
    // A castle that holds throws the hero back: its player goes off as the body falls.
    if (castle_ && figure && FallenFade::IfFallen(*figure)) {
        SoundCue::Play(cues::kHit);
        // Ends the watch, or the thud would be played again every frame while the hero lies there.
        pin_.Reset();
    }
}

} // namespace game

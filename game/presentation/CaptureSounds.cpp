/*
 * Chooses the sound of a capture by the type of the pin's attack animation. Neutral and multiplier
 * pins sound straight from the attack event. A castle is remembered instead, and a poll after each
 * frame plays its cue once its object is switched off. The captured event ends that watch without
 * a sound of its own.
 */
#include "game/presentation/CaptureSounds.h"

#include "engine/core/SceneObject.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationMult.h"
#include "game/capture/AttackAnimationNeutral.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/EnemyCastle.h"
#include "game/core/EventsManager.h"
#include "game/level/PinPoint.h"
#include "game/presentation/SoundCue.h"

namespace game {

void CaptureSounds::OnCreated() {
    EventsManager::OnAttackPoint.Subscribe(this, &CaptureSounds::OnAttackPoint);
    EventsManager::OnPointCaptured.Subscribe(this, &CaptureSounds::OnPointCaptured);
}

void CaptureSounds::OnDestroyed() {
    EventsManager::OnAttackPoint.Unsubscribe(this, &CaptureSounds::OnAttackPoint);
    EventsManager::OnPointCaptured.Unsubscribe(this, &CaptureSounds::OnPointCaptured);
}

// A pin the hero holds already is not fought over: nothing is taken.
void CaptureSounds::OnAttackPoint(PinPoint*, PinPoint* pin2) {
    if (!pin2 || pin2->IfConquered())
        return;
    IAttackAnimation* fight = pin2->AttackAnimation();
    if (dynamic_cast<AttackAnimationNeutral*>(fight)) {
        SoundCue::Play(cues::kCaptureNeutral);
    } else if (dynamic_cast<AttackAnimationMult*>(fight)) {
        SoundCue::Play(cues::kCaptureMult);
    } else if (auto* siege = dynamic_cast<AttackAnimationCastle*>(fight)) {
        const CastleViewController* view = siege->_castleController.Get();
        EnemyCastle* castle = view ? view->Castle() : nullptr;
        // A castle already switched off is not watched, or the next poll would take it for one
        // just fallen.
        if (castle && castle->Owner().ActiveSelf()) {
            besieged_ = pin2;
            castle_ = castle;
        }
    }
}

void CaptureSounds::OnPointCaptured(PinPoint* point, bool) {
    // Only the besieged pin's own outcome ends the watch; another pin's leaves it running.
    if (point == besieged_.Get()) {
        besieged_.Reset();
        castle_.Reset();
    }
}

// A won assault blows the castle away (its model switched off); a lost one leaves it standing.
void CaptureSounds::OnAfterFrame() {
    const EnemyCastle* castle = castle_.Get();
    // With no castle to watch, the pin is let go too, so the two handles stay a pair.
    if (!castle) {
        besieged_.Reset();
        return;
    }
    if (castle->Owner().ActiveSelf())
        return;
    SoundCue::Play(cues::kCaptureCastle);
    // Forgotten at once: the castle stays switched off, and the cue would otherwise play again
    // every frame.
    besieged_.Reset();
    castle_.Reset();
}

} // namespace game

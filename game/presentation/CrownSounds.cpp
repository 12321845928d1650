/*
 * Turns two static events, a crown added to a stack and score added, into one sound cue each; it
 * keeps no state, and the events' arguments are ignored.
 */
#include "game/presentation/CrownSounds.h"

#include "game/capture/CrownsController.h"
#include "game/core/EventsManager.h"
#include "game/presentation/SoundCue.h"

namespace game {

void CrownSounds::OnCreated() {
    CrownsController::OnCrownAdded.Subscribe(this, &CrownSounds::OnCrownAdded);
    EventsManager::OnScoreAdded.Subscribe(this, &CrownSounds::OnScoreAdded);
}

// Mirrors OnCreated, so neither event calls a component that is gone.
void CrownSounds::OnDestroyed() {
    CrownsController::OnCrownAdded.Unsubscribe(this, &CrownSounds::OnCrownAdded);
    EventsManager::OnScoreAdded.Unsubscribe(this, &CrownSounds::OnScoreAdded);
}

void CrownSounds::OnCrownAdded(CrownsController&, int) {
    SoundCue::Play(cues::kCrownPickup);
}

void CrownSounds::OnScoreAdded(int) {
    SoundCue::Play(cues::kCrownConvert);
}

} // namespace game

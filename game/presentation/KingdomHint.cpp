/*
 * Shows a hint panel while the game is in the kingdom state and the building percent is not above
 * zero. State and percent events both end in Update, which decides again from the two values.
 */
#include "game/presentation/KingdomHint.h"

#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/presentation/HintPanel.h"

namespace game {

void KingdomHint::OnFirstActive() {
    EventsManager::OnGameStateChanged.Subscribe(this, &KingdomHint::OnGameStateChanged);
    EventsManager::OnBuildingPercentChanged.Subscribe(this, &KingdomHint::OnBuildingPercentChanged);
    subscribed_ = true;
    // The state may have been set before this subscribed, so the current one is fed in by hand.
    if (GameController* game = GameController::Instance.Get())
        OnGameStateChanged(game->State());
}

void KingdomHint::OnDestroyed() {
    // The component can be destroyed without ever having been active, and then there is nothing to
    // unsubscribe.
    if (!subscribed_)
        return;
    EventsManager::OnGameStateChanged.Unsubscribe(this, &KingdomHint::OnGameStateChanged);
    EventsManager::OnBuildingPercentChanged.Unsubscribe(this,
                                                        &KingdomHint::OnBuildingPercentChanged);
    subscribed_ = false;
}

void KingdomHint::OnGameStateChanged(GameState state) {
    inKingdom_ = state == GameState::Kingdom;
    Update(GameSave::BuildingPercent());
}

void KingdomHint::OnBuildingPercentChanged(float percent) {
    Update(percent);
}

void KingdomHint::Update(float percent) {
    HintPanel* panel = _panel.Get();
    if (!panel)
        return;
    // Not a number counts as nothing built.
    const bool empty = !(percent > 0);
    if (inKingdom_ && empty) {
        // Showing again would restart the fade from zero alpha on every repeated event.
        if (!panel->IfShown())
            panel->Show(_text);
    } else {
        panel->Hide();
    }
}

} // namespace game

/*
 * Shows at most one due hint after each wait in the menu. Stage events only note a first loss in
 * lossPending_; game state events start or stop the wait, whose routine id is kept in wait_, with
 * 0 for none. When the wait runs out, ShowDue decides which hint is due and saves it as seen.
 */
#include "game/presentation/MenuHints.h"

#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/presentation/HintPanel.h"
#include "game/presentation/HintSeen.h"

namespace game {

void MenuHints::OnFirstActive() {
    EventsManager::OnGameStateChanged.Subscribe(this, &MenuHints::OnGameStateChanged);
    EventsManager::OnStageStateChanged.Subscribe(this, &MenuHints::OnStageStateChanged);
    subscribed_ = true;
    // The controller announced its first state before this subscribed.
    if (GameController* game = GameController::Instance.Get())
        OnGameStateChanged(game->State());
}

void MenuHints::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnGameStateChanged.Unsubscribe(this, &MenuHints::OnGameStateChanged);
    EventsManager::OnStageStateChanged.Unsubscribe(this, &MenuHints::OnStageStateChanged);
    subscribed_ = false;
}

void MenuHints::OnStageStateChanged(StageState state) {
    // A soft restart is a loss too (the crowns carried drop as well); its menu passes at once,
    // so the hint waits for the next visit.
    if (state == StageState::Lose && !HintSeen::IfSeen(HintSeen::kFirstLoss))
        lossPending_ = true;
}

void MenuHints::OnGameStateChanged(GameState state) {
    // Any change of state ends the running wait, so leaving the menu cancels the hint and coming
    // back starts the full delay anew.
    if (wait_)
        StopRoutine(wait_);
    wait_ = 0;
    if (state != GameState::Menu) {
        if (HintPanel* panel = _panel.Get())
            panel->Hide();
        return;
    }
    wait_ = StartRoutine(ShowLater());
}

engine::Routine MenuHints::ShowLater() {
    co_await engine::WaitRealSeconds{_delay};
    // Cleared first because the routine is about to end; a later state change must not try to stop
    // it.
    wait_ = 0;
    ShowDue();
}

void MenuHints::ShowDue() {
    HintPanel* panel = _panel.Get();
    // Returning here marks nothing as seen and keeps a pending loss for a later wait.
    if (!panel || panel->IfShown())
        return;
    // The loss goes first. If the crowns hint is due as well, it stays unseen and gets its turn
    // after another wait.
    if (lossPending_) {
        lossPending_ = false;
        panel->Show(_lossText);
        HintSeen::MarkSeen(HintSeen::kFirstLoss);
    } else if (!HintSeen::IfSeen(HintSeen::kTenCrowns) &&
               GameSave::Crowns() >= GameController::kCrownsForKingdom) {
        panel->Show(_crownsText);
        HintSeen::MarkSeen(HintSeen::kTenCrowns);
    }
}

} // namespace game

/*
 * Keeps the hero's score and passes each change on to listeners and the display. ChangeScore,
 * creation and a lost or won stage go through SetScore, which stores the number, raises the event
 * and then tells the display. The stage subscription begins at first activation and ends at
 * destruction.
 */
#include "game/hero/Hero.h"

#include "engine/core/SceneObject.h"
#include "game/capture/CrownsController.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/level/IScoreVisual.h"

namespace game {

void Hero::SetScore(int score, float time) {
    Score = score;
    OnScoreChanged.Raise(Score);
    if (auto* visual = dynamic_cast<IScoreVisual*>(scoreVisual_.Get()))
        visual->SetScore(Score, time);
}

// The sum wraps like the platform's integers rather than being undefined.
void Hero::ChangeScore(int dscore, float time) {
    SetScore(static_cast<int>(static_cast<unsigned>(Score) + static_cast<unsigned>(dscore)), time);
}

void Hero::OnStageStateChanged(StageState state) {
    switch (state) {
    case StageState::Lose:
        SetScore(0, 0);
        if (game::CrownsController* crowns = _crownsController.Get())
            crowns->Free();
        // Runs with or without a crowns controller, so the saved count is cleared on a loss either
        // way; a win leaves it alone.
        GameSave::SetCrowns(0);
        break;
    case StageState::Win:
        SetScore(0, 0);
        break;
    case StageState::Pause:
    case StageState::Game:
    case StageState::Wait:
        break;
    }
}

void Hero::OnCreated() {
    scoreVisual_ = dynamic_cast<engine::Component*>(Owner().GetComponent<IScoreVisual>());
    SetScore(0, 0);
}

void Hero::OnFirstActive() {
    EventsManager::OnStageStateChanged.Subscribe(this, &Hero::OnStageStateChanged);
    // Remembered so that a hero destroyed before its first activation does not remove a handler it
    // never added.
    subscribed_ = true;
    if (game::CrownsController* crowns = _crownsController.Get())
        crowns->Init();
}

void Hero::OnDestroyed() {
    if (subscribed_)
        EventsManager::OnStageStateChanged.Unsubscribe(this, &Hero::OnStageStateChanged);
    subscribed_ = false;
}

} // namespace game

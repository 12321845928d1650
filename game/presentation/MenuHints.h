#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"

#include <string>

namespace game {

class HintPanel;

// Hints shown once in the menu: after the first lost level, that the crowns carried were lost;
// once ten crowns are saved, that Play now leads to the kingdom. Each comes a little while
// after the menu is reached, when the level's end has been told, and is saved as seen when
// shown; leaving the menu before then keeps it for the next visit.
class MenuHints : public engine::Component {
public:
    // Designer values.
    engine::Handle<HintPanel> _panel;
    std::string _lossText;
    std::string _crownsText;
    float _delay = 2.5f; // seconds of real time in the menu before a hint shows

    void OnGameStateChanged(GameState state);
    void OnStageStateChanged(StageState state);

    // Whether a loss is waiting to be told.
    bool IfLossPending() const { return lossPending_; }

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Routine ShowLater();
    void ShowDue();

    bool lossPending_ = false;
    bool subscribed_ = false;
    engine::RoutineId wait_ = 0;
};

} // namespace game

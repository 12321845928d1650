#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"

namespace engine {
class SceneObject;
}

namespace game {

// Shows the start screen's interface groups by game state, and the restart control only
// while a level is played.
class MenuGui : public engine::Component {
public:
    // Designer values: each a group of widgets switched on and off as a whole.
    engine::Handle<engine::SceneObject> _startButton;
    engine::Handle<engine::SceneObject> _restartButton;
    engine::Handle<engine::SceneObject> _kingdomGui;
    engine::Handle<engine::SceneObject> _levelName;
    engine::Handle<engine::SceneObject> _gameName;
    engine::Handle<engine::SceneObject> _kingdomButton;

    void OnGameStateChanged(GameState state);
    void OnStageStateChanged(StageState state);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};

} // namespace game

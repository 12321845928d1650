#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"

namespace game {

// Holds the top-level game state and serves start requests. One in the scene.
class GameController : public engine::Component {
public:
    using GameState = game::GameState;

    static inline engine::Handle<GameController> Instance;

    GameState State() const { return state_; }
    // Stores the state and announces it, also when it does not change.
    void SetState(GameState state);

    void SetMenu();
    // To the kingdom from the pin the hero stands on in the menu world.
    void GoToKingdom();
    // Back from the kingdom's own pin to the menu world.
    void GoToMenuFromKingdom();
    // Makes the menu pin the hero's current pin, where the first level run starts.
    void ClaimMenuPin();
    // A start request: a level with fewer than 10 saved crowns, the kingdom otherwise.
    void OnStartGameClicked();

    static constexpr int kCrownsForKingdom = 10;

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    GameState state_ = GameState::Menu;
};

} // namespace game

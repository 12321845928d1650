#pragma once

#include "engine/event/Event.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"
#include "game/level/PinList.h"

namespace engine {
class RopeChain;
}

namespace game {

class Hero;
class PinPoint;

// The hub through which the game's parts talk. Raising is synchronous, in subscription order,
// and does nothing without handlers. Components subscribe when created or first active and
// unsubscribe when destroyed; the lists outlive scene reloads.
class EventsManager {
public:
    EventsManager() = delete;

    // Every assignment of GameController's state, also when it does not change.
    static inline engine::Event<GameState> OnGameStateChanged;
    // Every assignment of Stage's state.
    static inline engine::Event<StageState> OnStageStateChanged;
    // The pins of the level just created: the loader's list object itself.
    static inline engine::Event<const SharedPinList&> OnLevelLoaded;
    // A start request: the start button, or a soft restart.
    static inline engine::Event<> OnStartGameClicked;
    // The new 0-based level number, after it was saved.
    static inline engine::Event<int> OnLevelNumChanged;
    static inline engine::Event<Hero*> OnHeroKilled;
    static inline engine::Event<Hero*> OnHeroResurrected;
    // The hero has crossed a bridge from pin1 (may be none) and attacks pin2.
    static inline engine::Event<PinPoint*, PinPoint*> OnAttackPoint;
    // A bridge from pin1 to pin2 is finished, drawn by the player or laid by a transition.
    static inline engine::Event<PinPoint*, PinPoint*, engine::RopeChain*> OnPointsConnected;
    // An attack on the pin is resolved; true when the hero now owns it.
    static inline engine::Event<PinPoint*, bool> OnPointCaptured;
    // The amount just added to the saved score (not the new total).
    static inline engine::Event<int> OnScoreAdded;
    static inline engine::Event<float> OnBuildingPercentChanged;
};

} // namespace game

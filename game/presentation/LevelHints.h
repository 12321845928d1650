#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"
#include "game/core/StageState.h"
#include "game/level/PinList.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class UiRect;
} // namespace engine

namespace game {

class HintPanel;
class PinPoint;
class ShowWithLevel;

// The hint band at the bottom of the screen while a level is played: the first tutorial's hint
// and one short hint the first time each mechanic appears in a level. The band carries the
// reserved-area marker and is switched on (sized to what it will show) when the level is
// loaded, before the level is framed, so no pin or label lies under it. A mechanic's hint
// shows when the level becomes playable and is then saved as seen.
class LevelHints : public engine::Component {
public:
    // The mechanics a level can bring, in the order their hints stack up from the bottom.
    enum class Mechanic { Multiplier, Castle, CrownEnemy };

    struct Hint {
        Mechanic mechanic;
        std::string_view key; // its saved seen flag
        std::string text;
    };

    // Designer values.
    engine::Handle<engine::SceneObject> _band; // carries a UiRect and the ReservedArea marker
    engine::Handle<ShowWithLevel> _tutorial;   // its level's hint lies at the band's foot
    engine::Handle<engine::SceneObject> _tutorialHint;
    std::vector<engine::Handle<HintPanel>> _panels; // one slot per hint shown at once
    std::vector<Hint> _hints;
    float _tutorialHeight = 180; // canvas units the tutorial hint takes in the band
    float _panelHeight = 150;    // canvas units one mechanic hint takes
    float _margin = 16;          // under the band's content and between its rows

    // Whether a pin brings the mechanic.
    static bool IfShows(Mechanic mechanic, const PinPoint& pin);

    void OnLevelLoaded(const SharedPinList& pins);
    void OnStageStateChanged(StageState state);
    void OnGameStateChanged(GameState state);

    // The hints waiting for the level to become playable, for tests.
    const std::vector<const Hint*>& Pending() const { return pending_; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Close();

    std::vector<const Hint*> pending_;
    bool subscribed_ = false;
};

} // namespace game

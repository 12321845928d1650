#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GameState.h"

#include <string>

namespace game {

class HintPanel;

// In the kingdom while nothing is built yet (building percent 0), says how to fill it: bring
// crowns, they turn into building score. It goes as soon as the first part is paid for.
class KingdomHint : public engine::Component {
public:
    // Designer values.
    engine::Handle<HintPanel> _panel;
    std::string _text;

    void OnGameStateChanged(GameState state);
    void OnBuildingPercentChanged(float percent);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void Update(float percent);

    bool inKingdom_ = false;
    bool subscribed_ = false;
};

} // namespace game

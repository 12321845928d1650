#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta/ProgressBar.h"

namespace game {

// Keeps the kingdom's progress bar at the saved building percent.
class KingdomGui : public engine::Component {
public:
    // Designer value.
    engine::Handle<ProgressBar> _progressBar;

    void OnBuildingPercentChanged(float percent);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};

} // namespace game

#pragma once

#include "engine/core/Component.h"

namespace game {

// Starts recording level progression once the scene is up.
class AnalyticsInit : public engine::Component {
protected:
    void OnFirstActive() override;
};

} // namespace game

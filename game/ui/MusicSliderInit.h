#pragma once

#include "engine/core/Component.h"

namespace game {

// Sets the slider on the same object to the current music volume once, when it first
// appears. Moving the slider is left to the scene's own bindings.
class MusicSliderInit : public engine::Component {
protected:
    void OnFirstActive() override;
};

} // namespace game

#pragma once

#include "engine/core/Component.h"

namespace game {

// Sets the slider on the same object to the current sound volume once, when it first
// appears. Moving the slider is left to the scene's own bindings.
class SoundSliderInit : public engine::Component {
protected:
    void OnFirstActive() override;
};

} // namespace game

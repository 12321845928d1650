#pragma once

#include "engine/core/Component.h"

namespace game {

// The soft restart control: replays the level in place.
class ButtonSoftRestart : public engine::Component {
public:
    // For a binding in the scene; no sound.
    void Click();
};

} // namespace game

#pragma once

#include "engine/core/Component.h"

namespace game {

// The full restart control: reloads the scene.
class ButtonRestart : public engine::Component {
public:
    // For a binding in the scene; no sound.
    void Click();
};

} // namespace game

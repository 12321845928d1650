#pragma once

#include "engine/core/Component.h"

namespace game {

// Leaves the kingdom for the menu world.
class BackToMenuButton : public engine::Component {
public:
    void OnClick();
};

} // namespace game

#pragma once

#include "engine/core/Component.h"

namespace game {

// The start control: a click is a start request.
class StartGameButton : public engine::Component {
public:
    void OnClick();
};

} // namespace game

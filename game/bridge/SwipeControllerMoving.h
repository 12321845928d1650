#pragma once

#include "game/bridge/SwipeController.h"

namespace game {

// The same swipe input under its second name, for the scenes that place this one.
class SwipeControllerMoving : public SwipeController {};

} // namespace game

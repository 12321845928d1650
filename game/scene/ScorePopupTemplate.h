#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace game::scene {

// The score pop-up: an interface element with a fading group and a label below it. Made once.
const std::shared_ptr<engine::Template>& ScorePopupTemplate();

} // namespace game::scene

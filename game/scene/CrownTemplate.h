#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace game::scene {

// A crown of the hero's stack: a gold cone with a collider that starts disabled and a
// kinematic body, so a dropped stack falls under physics. Made once.
const std::shared_ptr<engine::Template>& CrownTemplate();

} // namespace game::scene

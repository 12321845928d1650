#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks an object as a plate for the scene's designers; it carries no behaviour.
class Plate : public engine::Component {};

} // namespace game

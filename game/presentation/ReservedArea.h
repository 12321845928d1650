#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks an interface element (on an object with a UiRect) that the level's framing keeps
// clear: while the element is active, no pin, figure or label of the level is drawn under it.
// The caption, the restart control and the band the level hints use carry one.
class ReservedArea : public engine::Component {};

} // namespace game

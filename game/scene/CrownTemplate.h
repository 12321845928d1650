#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace engine {
class SceneObject;
}

namespace game::scene {

// The crown's size: its width in world units, and the height of the model (band and points)
// per unit of width. A collected crown lands on the stack at the size it lay on its pin.
inline constexpr float kCrownSize = 0.3f;
inline constexpr float kCrownModelHeight = 0.62f;

// The crown's look under `crown`, in units of its width with the base at the origin: a gold
// band with a red lining, five points round its rim and a jewel under each point. The root
// itself draws nothing.
void AddCrownModel(engine::SceneObject& crown);

// A crown of the hero's stack: the crown model with a collider that starts disabled and a
// kinematic body, so a dropped stack falls under physics. Made once.
const std::shared_ptr<engine::Template>& CrownTemplate();

} // namespace game::scene

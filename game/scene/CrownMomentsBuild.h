#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game::scene {

// What marks the crowns' and the kingdom's moments: the burst and sound of a kingdom part
// switching on, a collected crown's flight onto the stack, the places the score pop-ups rise
// from. Built after the rules' objects it watches.
void BuildCrownMoments(engine::Scene& scene, engine::Transform* parent);

} // namespace game::scene

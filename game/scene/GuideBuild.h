#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game::scene {

// What tells a new player what to do next, under `root`: the marks on the pins the hero can
// or cannot beat, the glow under the pin a dragged bridge would reach, and on the interface
// canvas (the game's, when built before) the level hint band with the first tutorial's hint,
// the menu's hints and the empty kingdom's hint.
void BuildGuide(engine::Scene& scene, engine::Transform* root);

} // namespace game::scene

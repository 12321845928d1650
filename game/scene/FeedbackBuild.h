#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game::scene {

// What a capture and a fight feel like, under `root`: the pop of a pin taken, its sparks, the
// hero's score swelling as it counts, the view's jolt on a blow, and a dropped bridge springing
// back to the hero's pin.
void BuildFeedback(engine::Scene& scene, engine::Transform* root);

} // namespace game::scene

#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game::scene {

// The moments a level ends with (a canvas of their own over the menu's) and the fade that
// clears the fallen from view.
void BuildMoments(engine::Scene& scene, engine::Transform* parent);

} // namespace game::scene

#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game {
class LevelLoader;
class Scenery;
} // namespace game

namespace game::scene {

// The landscape's props under `root`: low-poly trees, bushes, rocks, grass and flowers,
// scattered around the view and kept clear of the levels the loader brings, the menu pin and
// the kingdom (found in the scene, so build it after them).
Scenery* BuildScenery(engine::Scene& scene, engine::Transform* root, LevelLoader* loader);

} // namespace game::scene

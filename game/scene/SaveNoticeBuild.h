#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game::scene {

// The notice that progress cannot be saved, on a canvas of its own over every other interface
// (under the console), kept clear of the interface already built under `root`: build it last.
void BuildSaveNotice(engine::Scene& scene, engine::Transform* root);

} // namespace game::scene

#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game::scene {

// The game's interface canvas under `parent`: the start screen's groups switched by the menu
// interface (the game's name, the level caption, the start group with the sound controls, the
// restart control, the kingdom button, the kingdom's progress bar with its way back) and the
// score pop-ups. The first tutorial's hint lies in the guide's hint band (GuideBuild).
void BuildMenuInterface(engine::Scene& scene, engine::Transform* parent);

} // namespace game::scene

#pragma once

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace game {
class SoundManagerSettings;
}

namespace game::scene {

// What the player hears of the game under `root`: the bridge, the hero's steps, captures,
// fights and crowns; the buttons of an interface built before tap (the menu's and the kingdom's,
// the sound switch); and the phone buzzes on a capture or a loss.
void BuildSounds(engine::Scene& scene, engine::Transform* root);

// Loads every clip those sounds play into the service's settings, so each plays in the frame it
// is asked for, not a load later.
void PreloadSounds(SoundManagerSettings& settings);

} // namespace game::scene

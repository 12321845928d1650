#pragma once

namespace game {

// Registers the game's scenes with the engine under their names ("Game").
void RegisterGameScenes();

} // namespace game

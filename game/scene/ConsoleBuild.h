#pragma once

#include "engine/core/Scene.h"

namespace game::scene {

// The testers' console: a small open button in the top-left corner and the console panel on
// an interface of its own, above the game's. The console survives scene reloads, so this
// builds it only when the scene has none yet.
void BuildConsole(engine::Scene& scene);

} // namespace game::scene

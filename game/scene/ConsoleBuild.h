#pragma once

#include "engine/core/Scene.h"

namespace game::scene {

// Whether the scenes carry the testers' console. Off unless a tester asks for it (the desktop's
// --console, the browser's ?console), so players never see its button.
void SetConsoleWanted(bool wanted);
bool ConsoleWanted();

// The testers' console, when wanted: a small open button in the top-left corner and the
// console panel on an interface of its own, above the game's. The console survives scene
// reloads, so this builds it only when the scene has none yet.
void BuildConsole(engine::Scene& scene);

} // namespace game::scene

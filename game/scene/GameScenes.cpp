#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/runtime/SceneRegistry.h"

namespace game {

void RegisterGameScenes() {
    // The game world is assembled here as its parts arrive; for now the scene holds its root.
    engine::SceneRegistry::Register("Game",
                                    [](engine::Scene& scene) { scene.CreateObject("Game"); });
}

} // namespace game

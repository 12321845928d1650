/*
 * Polls input every frame and reloads the scene on R; without an input object nothing happens.
 */
#include "game/core/ReloadHotKey.h"

#include "engine/input/Input.h"
#include "game/core/Stage.h"

namespace game {

void ReloadHotKey::OnFrame() {
    const engine::Input* input = engine::Input::Current();
    if (input && input->KeyDown(engine::Key::R))
        Stage::Restart();
}

} // namespace game

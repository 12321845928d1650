#include "game/editor/EditorKeys.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "game/editor/RedactorManager.h"
#include "game/editor/StageRedactor.h"

#include <string>

namespace game {

void EditorKeys::Replay() {
    RedactorManager* redactor = _redactor.Get();
    StageRedactor* player = _player.Get();
    if (!redactor || !player)
        return;
    // Fresh pins: the ones just played are owned and fought over.
    if (redactor->ApplyModel(redactor->CreateLevelModel()))
        player->Play();
}

void EditorKeys::OnFrame() {
    const engine::Input* input = engine::Input::Current();
    RedactorManager* redactor = _redactor.Get();
    if (!input || !redactor)
        return;
    const std::string name = "\"" + redactor->_stageName + "\"";
    if (input->KeyDown(engine::Key::S)) {
        engine::Log::Info("Editor: S, saving " + name);
        redactor->SaveStage();
    }
    if (input->KeyDown(engine::Key::L)) {
        engine::Log::Info("Editor: L, loading " + name);
        if (redactor->LoadStage())
            if (StageRedactor* player = _player.Get())
                player->Play();
    }
    if (input->KeyDown(engine::Key::N)) {
        // The game's seeds run from 0 to 10000.
        redactor->_seed = redactor->_seed < 10000 ? redactor->_seed + 1 : 0;
        engine::Log::Info("Editor: N, seed " + std::to_string(redactor->_seed));
    }
    if (input->KeyDown(engine::Key::B) || input->KeyDown(engine::Key::N)) {
        engine::Log::Info("Editor: rebalancing with seed " + std::to_string(redactor->_seed));
        if (redactor->Rebalance())
            Replay();
    }
    if (input->KeyDown(engine::Key::P)) {
        engine::Log::Info("Editor: P, playing again");
        Replay();
    }
}

} // namespace game

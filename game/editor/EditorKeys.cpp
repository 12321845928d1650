#include "game/editor/EditorKeys.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "game/editor/RedactorManager.h"
#include "game/editor/StageRedactor.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"

#include <string>

namespace game {

namespace {

bool HeroPosition(engine::Vec3& at) {
    const Hero* hero = HeroController::CurrentHero();
    if (hero)
        at = hero->GetTransform().Position();
    return hero != nullptr;
}

} // namespace

// The scene places the hero before the tools, and the play-in-place has not moved it yet.
void EditorKeys::OnCreated() {
    HeroPosition(start_);
}

void EditorKeys::StandHeroAtStart() const {
    RedactorManager::PlaceHero(start_);
}

void EditorKeys::Replay() {
    RedactorManager* redactor = _redactor.Get();
    StageRedactor* player = _player.Get();
    if (!redactor || !player)
        return;
    // Fresh pins: the ones just played are owned and fought over.
    if (!redactor->ApplyModel(redactor->CreateLevelModel()))
        return;
    HeroPosition(start_);
    player->Play();
}

void EditorKeys::OnFrame() {
    const engine::Input* input = engine::Input::Current();
    RedactorManager* redactor = _redactor.Get();
    if (!input || !redactor)
        return;
    const std::string name = RedactorManager::ShownStageName(redactor->_stageName);
    if (input->KeyDown(engine::Key::S)) {
        engine::Log::Info("Editor: S, saving " + name);
        StandHeroAtStart();
        redactor->SaveStage();
        Replay();
    }
    if (input->KeyDown(engine::Key::L)) {
        engine::Log::Info("Editor: L, loading " + name);
        // Loading stands the hero on the loaded level's entry pin.
        if (redactor->LoadStage()) {
            HeroPosition(start_);
            if (StageRedactor* player = _player.Get())
                player->Play();
        }
    }
    const bool nextSeed = input->KeyDown(engine::Key::N);
    if (nextSeed) {
        // The game's seeds run from 0 to 10000.
        redactor->_seed = redactor->_seed < 10000 ? redactor->_seed + 1 : 0;
    }
    if (input->KeyDown(engine::Key::B) || nextSeed) {
        engine::Log::Info(std::string("Editor: ") + (nextSeed ? "N" : "B") +
                          ", rebalancing with seed " + std::to_string(redactor->_seed));
        StandHeroAtStart();
        if (redactor->Rebalance())
            Replay();
    }
    if (input->KeyDown(engine::Key::P)) {
        engine::Log::Info("Editor: P, playing again");
        StandHeroAtStart();
        Replay();
    }
}

} // namespace game

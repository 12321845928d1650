/*
 * Runs a level from start to verdict, driven by events. A game state of Stage starts an
 * asynchronous load from the last connected pin; once that finishes, the stage enters Game and
 * resolved attacks are judged. A win or a loss sets the stage state, unloads the level and returns
 * the game to the menu state. The stage state outlives the run, and the next start reads it to
 * tell whether the hero must be brought back.
 */
#include "game/core/Stage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/bridge/BridgeConnector.h"
#include "game/core/Analytics.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/LevelNameHelper.h"
#include "game/hero/HeroController.h"
#include "game/level/LoadProcess.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"

#include <exception>
#include <string>

namespace game {

void Stage::OnCreated() {
    Instance = this;
    EventsManager::OnGameStateChanged.Subscribe(this, &Stage::OnGameStateChanged);
    EventsManager::OnLevelLoaded.Subscribe(this, &Stage::OnLevelLoaded);
    EventsManager::OnPointCaptured.Subscribe(this, &Stage::OnPointCaptured);
    // Measured once at creation, so later camera moves do not alter the framing that is passed to
    // each level load.
    if (_stageCamera && _stageCameraTarget)
        stageCameraShift_ = _stageCamera->Position() - _stageCameraTarget->Position();
    if (_stageCamera)
        stageCameraRotation_ = _stageCamera->Rotation();
}

void Stage::OnDestroyed() {
    EventsManager::OnGameStateChanged.Unsubscribe(this, &Stage::OnGameStateChanged);
    EventsManager::OnLevelLoaded.Unsubscribe(this, &Stage::OnLevelLoaded);
    EventsManager::OnPointCaptured.Unsubscribe(this, &Stage::OnPointCaptured);
}

void Stage::SetState(StageState state) {
    state_ = state;
    EventsManager::OnStageStateChanged.Raise(state);
}

void Stage::OnGameStateChanged(GameState state) {
    if (state != GameState::Stage)
        return;
    BridgeConnector* connector = BridgeConnector::Instance.Get();
    if (state_ == StageState::Lose) {
        // The hero died on the pin it lost to: back to the pin the level started from.
        if (MenuPinController* menu = MenuPinController::Instance.Get()) {
            menu->RestorePin();
            PinPoint* pin = menu->Pin();
            // Moved back here because it is read again below as the pin the load starts from.
            if (connector)
                connector->LastConnectedPin = pin;
            if (HeroController* hero = HeroController::Instance.Get(); hero && pin)
                hero->ResurrectHero(pin->Position());
        }
    }
    engine::Handle<PinPoint> current = connector ? connector->LastConnectedPin : nullptr;
    // Detached, so this handler does not wait for the load; the coroutine itself must check what
    // still exists when it resumes.
    StartLoadStageProcess(current).Detach();
}

engine::Task<void> Stage::StartLoadStageProcess(engine::Handle<PinPoint> currentPin) {
    // Taken before the await: the component may be destroyed while the load runs, and a handle can
    // be tested where a bare this cannot.
    engine::Handle<Stage> self = this;
    LoadProcess* process = _loadProcess.Get();
    if (!process) {
        engine::Log::Error("The stage has no level transition process: the level cannot start");
        co_return;
    }
    const std::string levelName = LevelNameHelper::GetLevelFileName();
    try {
        co_await process->StartProcess(currentPin.Get(), levelName, stageCameraShift_,
                                       stageCameraRotation_);
    } catch (const std::exception& error) {
        // The run does not start; the stage stays as it was and the game goes on.
        engine::Log::Error(std::string("Level ") + levelName + " could not start: " + error.what());
        co_return;
    }
    if (!self)
        co_return; // the scene was reloaded meanwhile
    if (PinPoint* pin = currentPin.Get())
        pin->Owner().SetActive(false);
    // Entered only after the load, so captures raised while it runs are ignored by
    // OnPointCaptured.
    SetState(StageState::Game);
    Analytics::LevelStart(LevelNameHelper::GetLevelNum());
}

void Stage::OnLevelLoaded(const SharedPinList& pins) {
    allPins_ = pins;
}

void Stage::OnPointCaptured(PinPoint*, bool ifCaptured) {
    if (state_ != StageState::Game)
        return;
    if (!ifCaptured) {
        Analytics::LevelLose(LevelNameHelper::GetLevelNum());
        SetState(StageState::Lose);
        if (LoadProcess* process = _loadProcess.Get())
            process->UnloadLevel();
        if (GameController* game = GameController::Instance.Get())
            game->SetMenu();
        engine::Log::Info("Lose");
    } else if (CheckFinish()) {
        // Reported before LevelNameHelper::Win() advances the saved number: winning level number 4
        // must report 4, not 5.
        Analytics::LevelWin(LevelNameHelper::GetLevelNum());
        SetState(StageState::Win);
        if (LoadProcess* process = _loadProcess.Get())
            process->UnloadLevel();
        // Saved before the menu state is announced, so a start request made from then on picks the
        // next level's file.
        LevelNameHelper::Win();
        if (GameController* game = GameController::Instance.Get())
            game->SetMenu();
        engine::Log::Info("Win");
    }
}

// A single living pin that is not conquered keeps the run going: with three pins and two conquered
// the result is false.
bool Stage::CheckFinish() const {
    if (!allPins_)
        return true;
    for (const engine::Handle<PinPoint>& pin : *allPins_) {
        // A pin that is gone is no longer part of the level.
        if (pin && !pin->IfConquered())
            return false;
    }
    return true;
}

void Stage::RestartLevel() {
    // Lose has to be set before the start request below, because OnGameStateChanged restores the
    // menu pin and resurrects the hero only from that state.
    SetState(StageState::Lose);
    if (LoadProcess* process = _loadProcess.Get())
        process->UnloadLevel();
    if (GameController* game = GameController::Instance.Get())
        game->SetMenu();
    EventsManager::OnStartGameClicked.Raise();
}

void Stage::Restart() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) {
        engine::Log::Error("Restart: no runtime to reload the scene");
        return;
    }
    runtime->ReloadScene();
}

void Stage::SoftRestart() {
    if (Stage* stage = Instance.Get())
        stage->RestartLevel();
}

} // namespace game

/*
 * Carries the hero from one pin into a newly loaded level and later ends that level's run. Start
 * opens the transition, has the loader build the level, shifts it into place beside the hero's pin
 * and connects that pin to the entry pin. Arrived is the other half: it shows the level, tidies up
 * and completes the transition. StartProcess wraps Start so that what it throws reaches the caller
 * through the returned task.
 */
#include "game/level/LoadProcess.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/SceneObject.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/CameraController.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelNameHelper.h"
#include "game/level/BalanceSystem.h"
#include "game/level/LevelLoadError.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/level/SaveHelper.h"
#include "game/meta/KingdomController.h"

#include <exception>

namespace game {

namespace {

constexpr float kActivateCameraTime = 0.5f;

} // namespace

engine::Task<bool> LoadProcess::StartProcess(PinPoint* _currentPoint, std::string levelName,
                                             engine::Vec3 cameraShift,
                                             engine::Quat cameraRotation) {
    try {
        // Start is a plain function, so its exceptions surface here, before the caller has been
        // handed a task.
        return Start(_currentPoint, levelName, cameraShift, cameraRotation);
    } catch (...) {
        // What the earlier steps did stays; the caller's await sees the failure.
        engine::TaskCompletionSource<bool> failed;
        failed.SetException(std::current_exception());
        return failed.Task();
    }
}

engine::Task<bool> LoadProcess::Start(PinPoint* currentPoint, const std::string& levelName,
                                      engine::Vec3 cameraShift, engine::Quat cameraRotation) {
    engine::Task<bool> result = Begin();
    LevelLoader* loader = _loader.Get();
    if (!currentPoint)
        throw LevelLoadError("Level \"" + levelName + "\": there is no pin to start it from");
    if (!loader)
        throw LevelLoadError("Level \"" + levelName + "\": the transition has no level loader");
    currentPoint->Owner().SetActive(true);
    if (CameraController* camera = CameraController::Instance.Get())
        camera->AlignToPoint(currentPoint->Position() + cameraShift, cameraRotation,
                             _createBridgeTime);
    ResetHeroScore();

    LevelModel model = SaveHelper::LoadObject<LevelModel>(levelName);
    if (LevelNameHelper::IfOverflow())
        BalanceSystem().RebalanceModel(model, BalanceSystem::GameStartScoreMin,
                                       BalanceSystem::GameStartScoreMax,
                                       LevelNameHelper::GetSeed());
    // The record is moved into the loader, so rebalancing has to happen before this; later reads
    // go through loader->Model().
    loader->LoadStage(std::move(model));
    // Raised before the level is shifted and its pins are hidden, so pin positions are not final
    // yet.
    EventsManager::OnLevelLoaded.Raise(loader->CreatedPins);

    PinPoint* entry = loader->GetFirstPin();
    if (!entry)
        throw LevelLoadError("Level \"" + levelName + "\": FirstPinIndex " +
                             std::to_string(loader->Model().FirstPinIndex) + " is not one of its " +
                             std::to_string(loader->CreatedPins->size()) + " pins");
    // With the hero's pin at x = 10, the entry pin at x = 3 and a shift of 5, the level moves by
    // 12 and the entry pin lands at 15, which is 5 from the hero's pin.
    loader->ShiftLevel(currentPoint->Position() - entry->Position() + _levelShift);
    loader->HidePins(entry);

    // Taken after the shift, when the entry pin stands at its final distance from the hero's pin.
    const float moveTime = WalkTime(*currentPoint, *entry);
    Subscribe();
    // This is the entry pin's new place plus the camera offset. It is worked out now and captured
    // by value, so the callback depends on neither pin when it runs.
    const engine::Vec3 framed = currentPoint->Position() + cameraShift + _levelShift;
    Connect(currentPoint, entry, [moveTime, framed] {
        if (KingdomController* kingdom = KingdomController::Instance.Get())
            kingdom->ShowObject(false, moveTime);
        if (CameraController* camera = CameraController::Instance.Get())
            camera->AlignToPosition(framed, moveTime);
    });
    return result;
}

// Complete comes last, so the level is already activated and the rope gone when the result is
// delivered.
void LoadProcess::Arrived() {
    ActivateLevel();
    DestroyRope();
    if (KingdomController* kingdom = KingdomController::Instance.Get())
        kingdom->ShowPin(false);
    Complete();
}

void LoadProcess::ActivateLevel() {
    LevelLoader* loader = _loader.Get();
    if (!loader)
        return;
    loader->ShowPins();
    if (CameraController* camera = CameraController::Instance.Get())
        camera->AlignToPosition(loader->GetCameraPos(), kActivateCameraTime);
}

// The two halves are independent: bridges are still removed when the loader is gone, and the level
// still finishes without a connector.
void LoadProcess::UnloadLevel() {
    if (LevelLoader* loader = _loader.Get())
        loader->FinishLevel();
    if (BridgeConnector* connector = BridgeConnector::Instance.Get())
        connector->RemoveAllBridges();
}

} // namespace game

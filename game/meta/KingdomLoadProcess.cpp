/*
 * Runs the walk from the menu pin to the kingdom. StartProcess enters the loading state, places
 * the kingdom, starts the camera move and has the bridge connected; Arrived then removes the rope,
 * completes the task and enters the kingdom state.
 */
#include "game/meta/KingdomLoadProcess.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/bridge/CameraController.h"
#include "game/core/GameController.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"

namespace game {

engine::Task<bool> KingdomLoadProcess::StartProcess(PinPoint* currentPoint) {
    if (GameController* game = GameController::Instance.Get())
        game->SetState(GameState::Loading);
    // Begun before the pins are checked, so the failing path also has a task to complete and
    // return.
    engine::Task<bool> result = Begin();
    KingdomController* kingdom = KingdomController::Instance.Get();
    PinPoint* target = kingdom ? kingdom->Pin() : nullptr;
    if (!currentPoint || !target) {
        // Nothing to walk from or to: the game would sit in the loading state for good.
        engine::Log::Error("The walk to the kingdom cannot start: no pin to leave from or no "
                           "kingdom pin");
        if (GameController* game = GameController::Instance.Get())
            game->SetState(GameState::Menu);
        Complete();
        return result;
    }
    // Must come before WalkTime and Connect, which need the kingdom pin at its final place.
    kingdom->AlignToCurrentPin(currentPoint, _levelShift);
    ResetHeroScore();
    kingdom->ShowPin(true);
    const float moveTime = WalkTime(*currentPoint, *target);
    // The camera move covers the bridge's growth and the walk: with 0.5 and 2 it lasts 2.5, while
    // the scenery slides for 2.
    if (CameraController* camera = CameraController::Instance.Get(); camera && kingdom->Camera())
        camera->AlignToPoint(*kingdom->Camera(), moveTime + _createBridgeTime);
    Subscribe();
    Connect(currentPoint, target, [moveTime] {
        if (KingdomController* k = KingdomController::Instance.Get())
            k->ShowObject(true, moveTime);
    });
    return result;
}

void KingdomLoadProcess::Arrived() {
    DestroyRope();
    Complete();
    if (GameController* game = GameController::Instance.Get())
        game->SetState(GameState::Kingdom);
}

} // namespace game

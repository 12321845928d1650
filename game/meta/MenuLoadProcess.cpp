/*
 * Runs the walk from the kingdom back to the menu pin. StartProcess enters the loading state,
 * places and shows the menu pin, starts the camera move and has the bridge connected; Arrived
 * removes the rope, completes the task and enters the menu state. Unlike the walk in, only the
 * target pin is moved here.
 */
#include "game/meta/MenuLoadProcess.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/core/GameController.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"
#include "game/meta/Menu.h"
#include "game/meta/MenuPinController.h"

namespace game {

engine::Task<bool> MenuLoadProcess::StartProcess(PinPoint* currentPoint) {
    if (GameController* game = GameController::Instance.Get())
        game->SetState(GameState::Loading);
    // Begun before the checks, so that a walk that cannot start still returns a completed task.
    engine::Task<bool> result = Begin();
    MenuPinController* menu = MenuPinController::Instance.Get();
    if (!currentPoint || !menu || !menu->Pin()) {
        // Nothing to walk from or to: the game would sit in the loading state for good.
        engine::Log::Error("The walk back to the menu cannot start: no pin to leave from or no "
                           "menu pin");
        // Back to the state this walk sets out from.
        if (GameController* game = GameController::Instance.Get())
            game->SetState(GameState::Kingdom);
        Complete();
        return result;
    }
    // The pin must be in place before the walk time, the camera target and the bridge are worked
    // out from it.
    menu->AlignToCurrentPin(currentPoint, _levelShift);
    ResetHeroScore();
    PinPoint* target = menu->Pin();
    // The menu pin was switched off when the hero arrived in the kingdom.
    target->Owner().SetActive(true);
    const float moveTime = WalkTime(*currentPoint, *target);
    if (Menu* view = GetScene().FindComponent<Menu>())
        view->AlignMenuCamera(target, _createBridgeTime + moveTime);
    Subscribe();
    Connect(currentPoint, target, [moveTime] {
        if (KingdomController* kingdom = KingdomController::Instance.Get())
            kingdom->ShowObject(false, moveTime);
    });
    return result;
}

void MenuLoadProcess::Arrived() {
    DestroyRope();
    Complete();
    if (GameController* game = GameController::Instance.Get())
        game->SetState(GameState::Menu);
}

} // namespace game

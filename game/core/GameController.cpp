/*
 * Keeps the top-level state and routes a start request either to a level run or to the kingdom. A
 * state change is raised synchronously, so Stage has reacted to it by the time SetState returns.
 * Travel to and from the kingdom is handed to KingdomController together with the pin being left.
 */
#include "game/core/GameController.h"

#include "game/bridge/BridgeConnector.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"
#include "game/meta/MenuPinController.h"

namespace game {

void GameController::OnCreated() {
    Instance = this;
}

void GameController::OnFirstActive() {
    SetState(GameState::Menu);
    EventsManager::OnStartGameClicked.Subscribe(this, &GameController::OnStartGameClicked);
    ClaimMenuPin();
}

void GameController::OnDestroyed() {
    // Removing a handler that never subscribed does nothing.
    EventsManager::OnStartGameClicked.Unsubscribe(this, &GameController::OnStartGameClicked);
}

void GameController::SetState(GameState state) {
    // Stored before raising, so a handler that reads State() sees the new value.
    state_ = state;
    EventsManager::OnGameStateChanged.Raise(state);
}

void GameController::SetMenu() {
    SetState(GameState::Menu);
}

void GameController::GoToKingdom() {
    KingdomController* kingdom = KingdomController::Instance.Get();
    MenuPinController* menu = MenuPinController::Instance.Get();
    if (kingdom && menu)
        kingdom->LoadKingdom(menu->Pin());
}

void GameController::GoToMenuFromKingdom() {
    if (KingdomController* kingdom = KingdomController::Instance.Get())
        kingdom->LoadMenu(kingdom->Pin());
}

void GameController::ClaimMenuPin() {
    MenuPinController* menu = MenuPinController::Instance.Get();
    PinPoint* pin = menu ? menu->Pin() : nullptr;
    if (!pin)
        return;
    pin->SetOwnerType(PinOwnerType::HeroCurrent);
    // Stage reads LastConnectedPin as the pin from which the next run loads.
    if (BridgeConnector* connector = BridgeConnector::Instance.Get())
        connector->LastConnectedPin = pin;
}

void GameController::OnStartGameClicked() {
    // With 9 saved crowns a level starts; with 10 the kingdom opens.
    if (GameSave::Crowns() < kCrownsForKingdom)
        SetState(GameState::Stage);
    else
        GoToKingdom();
}

} // namespace game

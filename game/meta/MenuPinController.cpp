/*
 * Keeps track of which pin is the menu pin and of the one before it. ChangeMenuPin makes a new pin
 * current and RestorePin steps back to the previous one; both switch the replaced pin off and
 * destroy a pin once neither field refers to it. Only one step back is remembered.
 */
#include "game/meta/MenuPinController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/EventsManager.h"
#include "game/level/PinPoint.h"

namespace game {

void MenuPinController::OnCreated() {
    Instance = this;
    pin_ = _menuPin;
    // Both start on the designer's pin, so a RestorePin before any change leaves that pin current
    // and switched on.
    prevPin_ = _menuPin;
}

void MenuPinController::OnFirstActive() {
    EventsManager::OnGameStateChanged.Subscribe(this, &MenuPinController::OnGameStateChanged);
    subscribed_ = true;
}

void MenuPinController::OnDestroyed() {
    if (subscribed_)
        EventsManager::OnGameStateChanged.Unsubscribe(this, &MenuPinController::OnGameStateChanged);
    subscribed_ = false;
}

void MenuPinController::OnGameStateChanged(GameState) {}

void MenuPinController::ChangeMenuPin(PinPoint* pin) {
    PinPoint* current = pin_.Get();
    if (!pin || pin == current)
        return;
    // Out of the level's container, so the next level's clearing does not take it.
    engine::Transform* parent = current ? current->GetTransform().Parent() : nullptr;
    pin->GetTransform().SetParent(parent, true);
    if (current)
        current->Owner().SetActive(false);
    PinPoint* dropped = prevPin_.Get();
    prevPin_ = current;
    pin_ = pin;
    // Called after both fields are updated, since Discard compares against them. Starting from A,
    // a change to B keeps A as previous; a change to C then makes B previous and destroys A.
    Discard(dropped);
}

void MenuPinController::RestorePin() {
    PinPoint* current = pin_.Get();
    if (current)
        current->Owner().SetActive(false);
    pin_ = prevPin_;
    if (PinPoint* restored = pin_.Get())
        restored->Owner().SetActive(true);
    Discard(current);
}

// A switched-off pin the controller lets go of is never shown again; left in the scene, one
// would pile up per level played.
void MenuPinController::Discard(PinPoint* pin) {
    if (pin && pin != pin_.Get() && pin != prevPin_.Get())
        GetScene().Destroy(&pin->Owner());
}

void MenuPinController::AlignToCurrentPin(PinPoint* currentPin, engine::Vec3 shift) {
    PinPoint* pin = pin_.Get();
    if (!pin || !currentPin)
        return;
    const engine::Vec3 wanted = currentPin->Position() + shift;
    const engine::Vec3 delta = wanted - pin->Position();
    engine::Transform& node = pin->GetTransform();
    // Height is left out, so the pin moves only in x and z.
    node.SetPosition(node.Position() + engine::Vec3{delta.x, 0, delta.z});
}

} // namespace game

/*
 * Moves the camera to the designed menu view when the menu state begins. The offset between the
 * two designer points is measured on creation and later added to the pin's place, so the same
 * framing works wherever the menu pin has been moved. MenuLoadProcess also calls AlignMenuCamera
 * directly, to move the camera during the walk back.
 */
#include "game/meta/Menu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/bridge/CameraController.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"

namespace game {

namespace {
constexpr float kMenuCameraTime = 0.5f;
}

void Menu::OnCreated() {
    if (_cameraAlignPoint && _cameraTargetPoint)
        dpos_ = _cameraAlignPoint->Position() - _cameraTargetPoint->Position();
    // Subscribed on creation, not on first activation, so OnDestroyed needs no flag.
    EventsManager::OnGameStateChanged.Subscribe(this, &Menu::OnGameStateChanged);
}

void Menu::OnDestroyed() {
    EventsManager::OnGameStateChanged.Unsubscribe(this, &Menu::OnGameStateChanged);
}

void Menu::OnGameStateChanged(GameState state) {
    if (state != GameState::Menu)
        return;
    if (MenuPinController* menu = MenuPinController::Instance.Get())
        AlignMenuCamera(menu->Pin(), kMenuCameraTime);
}

void Menu::AlignMenuCamera(PinPoint* pin, float time) {
    CameraController* camera = CameraController::Instance.Get();
    if (!pin || !camera || !_cameraAlignPoint)
        return;
    const engine::Vec3 p = pin->Position();
    // The height follows the hero, who stands on the trace plane, not the pin.
    const Hero* hero = HeroController::CurrentHero();
    // Without a hero the pin's own height is used.
    const float heroY = hero ? hero->GetTransform().Position().y : p.y;
    // With an offset of (0, 10, -8), a pin at x 4 and z 20 and a hero at height 1, the camera goes
    // to (4, 11, 12).
    const engine::Vec3 target{p.x + dpos_.x, heroY + dpos_.y, p.z + dpos_.z};
    camera->AlignToPoint(target, _cameraAlignPoint->Rotation(), time);
}

} // namespace game

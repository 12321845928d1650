#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"
#include "game/core/GameState.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class KingdomLoadProcess;
class MenuLoadProcess;
class PinPoint;

// The kingdom: its pin, camera anchor and scenery, which it places, shows and hides; the
// transitions to it and back; the turning of the hero's crowns into score on arrival. The pin
// and the camera anchor lie under the controller's own node, so placing the kingdom moves
// them too. One in the scene.
class KingdomController : public engine::Component {
public:
    static inline engine::Handle<KingdomController> Instance;

    // Designer values.
    engine::Handle<PinPoint> _pin;
    engine::Handle<engine::Transform> _camera;
    engine::Handle<engine::SceneObject> _kingdomObject; // the scenery that slides in and out
    engine::Handle<KingdomLoadProcess> _loadProcess;
    engine::Handle<MenuLoadProcess> _menuLoadProcess;
    engine::Ease _easeIn = engine::Ease::OutQuad;
    engine::Ease _easeOut = engine::Ease::InQuad;
    float _distance = 10.0f; // along the scenery's local x, in its parent's units

    // The kingdom's own pin. Virtual so the flow's tests can stand in for the kingdom.
    virtual PinPoint* Pin() const;
    engine::Transform* Camera() const;

    // Slides the scenery in from +_distance (switched on as the slide starts) or out to
    // -_distance (switched off at its end) over `time`.
    void ShowObject(bool flag, float time);
    void ShowPin(bool flag);
    // Moves the whole kingdom so its pin stands beside `currentPin` by `shift`, keeping its
    // height.
    void AlignToCurrentPin(PinPoint* currentPin, engine::Vec3 shift);
    // Walks the hero from `pin` (the menu pin) to the kingdom; the menu pin goes off on arrival.
    virtual void LoadKingdom(PinPoint* pin);
    // Walks the hero from `pin` (the kingdom pin) back to the menu; that pin goes off on
    // arrival.
    virtual void LoadMenu(PinPoint* pin);
    void CrownsConverted();

    void OnGameStateChanged(GameState state);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};

} // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/core/GameState.h"

namespace engine {
class Transform;
}

namespace game {

class PinPoint;

// Frames the camera on the menu pin whenever the game enters the menu. One in the scene.
class Menu : public engine::Component {
public:
    // Designer values: the designed menu view and the point it looks at.
    engine::Handle<engine::Transform> _cameraAlignPoint;
    engine::Handle<engine::Transform> _cameraTargetPoint;

    // The camera's offset from the looked-at point, taken once when created.
    engine::Vec3 _dpos() const { return dpos_; }

    // Moves the camera to the menu view of `pin` over `time`: the pin's x and z, the hero's
    // height, plus the designed offset, with the designed rotation.
    void AlignMenuCamera(PinPoint* pin, float time);

    void OnGameStateChanged(GameState state);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Vec3 dpos_;
};

} // namespace game

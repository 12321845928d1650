#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Transform;
}

namespace game {

// Turns its object so its up axis points at the main camera, for flat things such as labels
// that must face the viewer. The turn about that axis is whatever the shortest turn from world
// up gives.
class LookAtCamera : public engine::Component {
protected:
    void OnFirstActive() override;
    // After the frame updates: the camera's tweens and followers have moved by then, so the
    // facing matches the frame that is drawn instead of trailing by one.
    void OnAfterFrame() override;

private:
    engine::Handle<engine::Transform> _cameraTransform;
};

} // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps its object at the offset from the main camera it had when it was created, along the
// chosen world axes; the other axes and the rotation are left alone. Runs after every frame
// update, so it sees where the camera's tweens put it this frame.
class CameraFollower : public engine::Component {
public:
    // Designer values.
    bool _followX = true;
    bool _followY = true;
    bool _followZ = true;
    bool _followRotation = false; // kept for the scene; nothing reads it

    engine::Vec3 Offset() const { return _dpos; }

protected:
    void OnCreated() override;
    void OnAfterFrame() override;

private:
    engine::Handle<engine::Transform> _camera;
    engine::Vec3 _dpos{};
};

} // namespace game

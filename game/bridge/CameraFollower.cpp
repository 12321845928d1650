/*
 * Stores the offset from the main camera at creation and reapplies it on the chosen axes after
 * each frame's updates.
 */
#include "game/bridge/CameraFollower.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace game {

void CameraFollower::OnCreated() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("CameraFollower on \"" + Owner().Name() +
                             "\": there is no main camera to follow");
        return;
    }
    _camera = &camera->GetTransform();
    // Own position minus the camera's: at y 3 under a camera at y 10 the offset is -7, so a camera
    // rising to 12 carries the object to 5.
    _dpos = GetTransform().Position() - _camera->Position();
}

void CameraFollower::OnAfterFrame() {
    if (!_camera)
        return;
    engine::Vec3 c = _camera->Position();
    engine::Vec3 o = GetTransform().Position();
    GetTransform().SetPosition({_followX ? c.x + _dpos.x : o.x, _followY ? c.y + _dpos.y : o.y,
                                _followZ ? c.z + _dpos.z : o.z});
}

} // namespace game

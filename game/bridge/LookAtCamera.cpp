/*
 * Caches the main camera's transform on first activation and re-aims the object at it after the
 * frame updates; without a camera the rotation is left alone.
 */
#include "game/bridge/LookAtCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"

namespace game {

void LookAtCamera::OnFirstActive() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("LookAtCamera on \"" + Owner().Name() +
                             "\": there is no main camera to face");
        return;
    }
    _cameraTransform = &camera->GetTransform();
}

void LookAtCamera::OnAfterFrame() {
    if (!_cameraTransform)
        return;
    engine::Transform& t = GetTransform();
    // Built from world up each time, not from the current rotation, so no error builds up over the
    // frames.
    t.SetRotation(engine::Quat::FromToRotation(engine::Vec3::Up(),
                                               _cameraTransform->Position() - t.Position()));
}

} // namespace game

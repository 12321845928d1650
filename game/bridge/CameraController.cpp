/*
 * Moves the main camera through two separate tween slots, one for position and one for rotation.
 * OnCreated publishes the instance and caches the camera's transform. Each align call completes
 * the tween in its own slot before starting another, so the new glide begins at the old one's
 * target, and AlignToPoint fills both slots with the same duration.
 */
#include "game/bridge/CameraController.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

namespace {

// Finishes a tween still playing, so the next one starts from its end.
template <class T> void Finish(const std::shared_ptr<T>& tween) {
    if (tween && tween->IsActive())
        tween->Kill(true);
}

} // namespace

void CameraController::OnCreated() {
    // Set before the camera check, so callers find an instance even without a camera; the align
    // methods then return at their own transform check.
    Instance = this;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("CameraController: there is no main camera; camera moves will be "
                             "ignored");
        return;
    }
    _camera = camera;
    _cameraTransform = &camera->GetTransform();
}

void CameraController::AlignToPosition(engine::Vec3 p, float time) {
    Finish(_moveTween);
    if (!_cameraTransform)
        return;
    // A negative time is raised to 0, so -0.5 gives a tween of zero length.
    _moveTween = engine::tweens::Move(*_cameraTransform, p, std::max(time, 0.0f));
    _moveTween->SetEase(_moveEasing);
}

void CameraController::AlignToRotation(engine::Quat q, float time) {
    Finish(_rotateTween);
    if (!_cameraTransform)
        return;
    _rotateTween = engine::tweens::Rotate(*_cameraTransform, q, std::max(time, 0.0f));
    _rotateTween->SetEase(_rotateEasing);
}

void CameraController::AlignToPoint(engine::Vec3 p, engine::Quat q, float time) {
    AlignToPosition(p, time);
    AlignToRotation(q, time);
}

void CameraController::AlignToPoint(const engine::Transform& t, float time) {
    AlignToPoint(t.Position(), t.Rotation(), time);
}

} // namespace game

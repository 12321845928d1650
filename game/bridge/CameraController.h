#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ValueTween.h"

#include <memory>

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

// Glides the main camera to a new position and rotation. A new request of one kind first
// finishes the running one of that kind, so moves never blend; position and rotation run
// independently. One in the scene.
class CameraController : public engine::Component {
public:
    static inline engine::Handle<CameraController> Instance;

    // Designer values.
    engine::Ease _moveEasing = engine::Ease::InOutSine;
    engine::Ease _rotateEasing = engine::Ease::InOutSine;

    // Virtual so the parts that frame their views can be watched in their tests.
    virtual void AlignToPosition(engine::Vec3 p, float time);
    virtual void AlignToRotation(engine::Quat q, float time);
    void AlignToPoint(engine::Vec3 p, engine::Quat q, float time);
    // With t's world pose as it is now; later moves of t change nothing.
    void AlignToPoint(const engine::Transform& t, float time);

    // Inspection.
    engine::Camera* GetCamera() const { return _camera.Get(); }
    const std::shared_ptr<engine::Vec3Tween>& MoveTween() const { return _moveTween; }
    const std::shared_ptr<engine::QuatTween>& RotateTween() const { return _rotateTween; }

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Camera> _camera;
    engine::Handle<engine::Transform> _cameraTransform;
    std::shared_ptr<engine::Vec3Tween> _moveTween;
    std::shared_ptr<engine::QuatTween> _rotateTween;
};

} // namespace game

#include "engine/camera/Camera.h"

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Enabled cameras in the order they became enabled. Handles, so a camera whose scene went away
// without its hooks running can never be reached.
std::vector<Handle<Camera>>& EnabledCameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}

void Unlist(const Camera* camera) {
    std::erase_if(EnabledCameras(),
                  [camera](const Handle<Camera>& h) { return !h || h.Get() == camera; });
}

// Half the view's height and width at depth 1. A field of view outside (0, 180) has no
// perspective, so it is kept just inside that range.
struct Extent {
    float halfHeight;
    float halfWidth;
};

Extent ExtentAtUnitDepth(const Camera& camera) {
    float halfHeight = std::tan(camera.VerticalFieldOfView() * kDegToRad * 0.5f);
    return {halfHeight, halfHeight * camera.Aspect()};
}

} // namespace

Camera* Camera::Main() {
    Scene* current = Scene::Current();
    if (!current)
        return nullptr;
    for (const Handle<Camera>& h : EnabledCameras()) {
        Camera* camera = h.Get();
        if (camera && camera->IsActiveAndEnabled() && &camera->GetScene() == current)
            return camera;
    }
    return nullptr;
}

void Camera::OnEnabled() {
    Unlist(this);
    EnabledCameras().emplace_back(this);
}

void Camera::OnDisabled() {
    Unlist(this);
}

void Camera::OnDestroyed() {
    Unlist(this);
}

Vec3 Camera::ViewPosition() const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * nudge;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

float Camera::VerticalFieldOfView() const {
    float fov = Clamp(fieldOfView, 0.01f, 179.0f);
    const float aspect = Aspect();
    if (minAspect > 0.0f && aspect > 0.0f && aspect < minAspect) {
        const float halfHeight = std::tan(fov * kDegToRad * 0.5f) * minAspect / aspect;
        fov = Clamp(2.0f * std::atan(halfHeight) / kDegToRad, 0.01f, 179.0f);
    }
    return fov;
}

Mat4 Camera::ViewMatrix() const {
    // The camera's pose without its scale: scaling a camera object does not zoom it.
    const Transform& t = GetTransform();
    Quat inverse = t.Rotation().Inverse();
    return Mat4::Rotate(inverse) * Mat4::Translate(-ViewPosition());
}

Mat4 Camera::ProjectionMatrix() const {
    Mat4 projection = Mat4::Perspective(VerticalFieldOfView(), Aspect(), nearClip, farClip);
    // Clip w is the view depth, so these terms add the shift to x / w and y / w.
    projection(0, 2) = lensShift.x;
    projection(1, 2) = lensShift.y;
    return projection;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    // From the camera's position rather than the near plane: the two differ by less than
    // the near distance, and hits in front of the camera come out the same.
    Vec3 origin = ViewPosition();
    return Ray(origin, ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - origin);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& t = GetTransform();
    Extent e = ExtentAtUnitDepth(*this);
    float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f - lensShift.x;
    float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f - lensShift.y;
    Vec3 local{ndcX * e.halfWidth * screen.z, ndcY * e.halfHeight * screen.z, screen.z};
    return ViewPosition() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 local = t.Rotation().Inverse() * (world - ViewPosition());
    float depth = local.z;
    // A point level with the camera has no pixel; dividing by a tiny depth of the same sign
    // sends it far off screen in its own direction, which is what visibility checks need.
    constexpr float kMinDepth = 1e-6f;
    float divisor = std::fabs(depth) < kMinDepth ? (depth < 0.0f ? -kMinDepth : kMinDepth) : depth;
    Extent e = ExtentAtUnitDepth(*this);
    float ndcX = local.x / (divisor * e.halfWidth) + lensShift.x;
    float ndcY = local.y / (divisor * e.halfHeight) + lensShift.y;
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), depth};
}

} // namespace engine

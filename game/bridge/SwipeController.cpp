/*
 * Compares the pointer with a trailing reference point and reports the gap through events. A press
 * puts the reference under the pointer and raises the start; each held frame after it raises the
 * update, then draws the reference towards the pointer; a release or a cancel raises the end. The
 * gap is scaled by the screen size stored at first activation.
 */
#include "game/bridge/SwipeController.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"

#include <cmath>

namespace game {

namespace {

constexpr float kMousePosDepth = 10.0f;

engine::Vec3 PointerPosition() {
    const engine::Input* input = engine::Input::Current();
    if (!input)
        return {};
    engine::Vec2 p = input->PointerPosition();
    return {p.x, p.y, 0.0f};
}

// The offset as a fraction of `span` pixels, clamped to [-1, 1]. A span that is not positive
// would divide by zero; it is read as the limit of a tiny span, so any movement saturates.
float SwipeValue(float delta, float part, int size) {
    float span = part * static_cast<float>(size);
    // The negated test also sends a NaN span into this branch.
    if (!(span > 0.0f))
        return delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f);
    // With a part of 0.2 and 1000 pixels the span is 200, so 50 pixels give 0.25 and 300 are
    // clamped to 1.
    return engine::Clamp(delta / span, -1.0f, 1.0f);
}

} // namespace

SwipeController::ScreenSize SwipeController::GetScreenSize() const {
    return {engine::Screen::Width(), engine::Screen::Height()};
}

engine::Vec3 SwipeController::MousePos() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return {};
    engine::Vec3 p = PointerPosition();
    return camera->ScreenToWorldPoint({p.x, p.y, kMousePosDepth});
}

void SwipeController::ResetTouchPoint() {
    _touchPoint = PointerPosition();
}

void SwipeController::OnFirstActive() {
    _screenSize = GetScreenSize();
    if (!(_partScreenForSwipeX > 0.0f) || !(_partScreenForSwipeY > 0.0f))
        engine::Log::Warning("SwipeController on \"" + Owner().Name() +
                             "\": the screen parts for a full swipe must be positive; any "
                             "movement along such an axis reads as a full swipe");
}

void SwipeController::OnFrame() {
    const engine::Input* input = engine::Input::Current();
    if (!input)
        return;
    if (input->PointerDown()) {
        _isMousePressed = true;
        _touchPoint = PointerPosition();
        OnStartSwipe.Raise();
    }
    if (input->PointerHeld() && _isMousePressed) {
        engine::Vec3 p = PointerPosition();
        float x = SwipeValue(p.x - _touchPoint.x, _partScreenForSwipeX, _screenSize.width);
        float y = SwipeValue(p.y - _touchPoint.y, _partScreenForSwipeY, _screenSize.height);
        OnUpdateSwipe.Raise(x, y);
        // Moved only after the raise, so listeners get the gap before it shrinks. At 0.15, a gap
        // of 100 pixels leaves 85 for a still finger next frame.
        _touchPoint = _touchPoint + (p - _touchPoint) * _dempfCoeff;
    }
    // The pressed flag is not tested here, so listeners can get an end without a start.
    if (input->PointerUp() || input->PointerCanceled()) {
        _isMousePressed = false;
        OnEndSwipe.Raise();
    }
}

} // namespace game

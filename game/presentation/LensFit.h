#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Rect.h"

#include <span>

namespace game {

// The view a camera standing at a given pose needs so that a set of world points lands inside
// a part of the screen: a vertical field of view and a lens shift (engine::Camera::lensShift).
// The field is the narrowest that holds the points, within the limits; the points' middle
// lands on the part's middle.
struct LensFit {
    float verticalFov = 60.0f;
    engine::Vec2 lensShift{};

    struct Limits {
        float minFov = 30.0f;
        float maxFov = 125.0f;
        float nearClip = 0.3f;
    };

    // `screen` is the screen's size in pixels, `area` the part to keep the points in.
    static LensFit For(engine::Vec3 cameraPos, engine::Quat cameraRotation, engine::Vec2 screen,
                       engine::Rect area, std::span<const engine::Vec3> points, Limits limits);
};

} // namespace game

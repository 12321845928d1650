#include "game/presentation/LensFit.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace game {

LensFit LensFit::For(engine::Vec3 cameraPos, engine::Quat cameraRotation, engine::Vec2 screen,
                     engine::Rect area, std::span<const engine::Vec3> points, Limits limits) {
    LensFit fit;
    if (!(screen.x > 0 && screen.y > 0) || area.Empty())
        return fit;
    // Every point as a direction from the camera: x / z and y / z in the camera's frame.
    const engine::Quat inverse = cameraRotation.Inverse();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (engine::Vec3 p : points) {
        const engine::Vec3 local = inverse * (p - cameraPos);
        const float depth = std::max(local.z, limits.nearClip);
        const float tx = local.x / depth;
        const float ty = local.y / depth;
        if (!any) {
            x0 = x1 = tx;
            y0 = y1 = ty;
            any = true;
        }
        x0 = std::min(x0, tx);
        x1 = std::max(x1, tx);
        y0 = std::min(y0, ty);
        y1 = std::max(y1, ty);
    }
    const float aspect = screen.x / screen.y;
    // The area in normalised screen units, -1..1 across the screen.
    const float ax0 = area.x / screen.x * 2 - 1;
    const float ax1 = (area.x + area.width) / screen.x * 2 - 1;
    const float ay0 = area.y / screen.y * 2 - 1;
    const float ay1 = (area.y + area.height) / screen.y * 2 - 1;
    // Half the view's height at depth 1: enough for the points' width and height.
    float half = any ? std::max((x1 - x0) / (aspect * (ax1 - ax0)), (y1 - y0) / (ay1 - ay0)) : 0;
    const float lo = std::tan(limits.minFov * 0.5f * engine::kDegToRad);
    const float hi = std::tan(limits.maxFov * 0.5f * engine::kDegToRad);
    half = std::clamp(half, lo, hi);
    fit.verticalFov = 2.0f * std::atan(half) / engine::kDegToRad;
    // The points' middle onto the area's middle.
    const float mx = any ? (x0 + x1) * 0.5f : 0;
    const float my = any ? (y0 + y1) * 0.5f : 0;
    fit.lensShift = {(ax0 + ax1) * 0.5f - mx / (half * aspect), (ay0 + ay1) * 0.5f - my / half};
    return fit;
}

} // namespace game

#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace game {

// The stage camera the levels are framed for: it looks along +Z, pitched down, with a fixed
// field of view on a portrait screen. A level's CameraShift places it relative to the entry
// pin; the scene's play camera uses the same constants.
class LevelCamera {
public:
    LevelCamera() = delete;

    static constexpr float PitchDegrees = 55.0f;
    static constexpr float VerticalFovDegrees = 60.0f;
    static constexpr float AspectWidth = 1080.0f;
    static constexpr float AspectHeight = 1920.0f;
    static constexpr float Aspect = AspectWidth / AspectHeight;
    static constexpr float NearClip = 0.3f;
    // A pin is in view when its centre keeps this fraction of the frame's width (and height)
    // away from every edge. This is the authored view at the reference aspect; in the game the
    // level's framing (game/presentation/LevelFraming) then fits the lens so that bodies,
    // figures and labels stay inside the screen's safe area on every screen.
    static constexpr float ViewMargin = 0.08f;
    // FitShift leaves this much more room, so a suggested shift survives small edits.
    static constexpr float FitSlack = 0.04f;

    static engine::Quat Rotation() { return engine::Quat::Euler(PitchDegrees, 0.0f, 0.0f); }

    // Where `point` lands in the frame of a camera at `cameraPos`: (0, 0) is the bottom left
    // corner, (1, 1) the top right. None when the point is not in front of the near plane.
    static std::optional<engine::Vec2> ViewportPoint(engine::Vec3 cameraPos, engine::Vec3 point) {
        engine::Vec3 local = Rotation().Inverse() * (point - cameraPos);
        if (local.z < NearClip)
            return std::nullopt;
        float ndcY = local.y / (local.z * TanHalfFov());
        float ndcX = local.x / (local.z * TanHalfFov() * Aspect);
        return engine::Vec2{(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f};
    }

    static bool IsInView(engine::Vec3 cameraPos, engine::Vec3 point, float margin = ViewMargin) {
        std::optional<engine::Vec2> v = ViewportPoint(cameraPos, point);
        return v && v->x >= margin && v->x <= 1.0f - margin && v->y >= margin &&
               v->y <= 1.0f - margin;
    }

    // A camera shift from `entry` (on half units, easy to type) that frames every one of
    // `points` with ViewMargin + FitSlack to spare, as close to them as that allows.
    static engine::Vec3 FitShift(std::span<const engine::Vec3> points, engine::Vec3 entry) {
        const float margin = ViewMargin + FitSlack;
        engine::Vec3 forward = Rotation() * engine::Vec3::Forward();
        if (points.empty())
            points = std::span<const engine::Vec3>(&entry, 1);
        engine::Vec3 lo = points.front();
        engine::Vec3 hi = points.front();
        for (engine::Vec3 p : points) {
            lo = engine::Vec3::Min(lo, p);
            hi = engine::Vec3::Max(hi, p);
        }
        float groundY = (lo.y + hi.y) * 0.5f;
        // The distance back along the view direction needed for an aim point is convex in the
        // aim point, so nested ternary searches find the best aim.
        auto bestOverX = [&](float z) {
            return TernaryMin(lo.x - 1.0f, hi.x + 1.0f, [&](float x) {
                return NeededDistance(points, {x, groundY, z}, margin);
            });
        };
        float aimZ = TernaryMin(lo.z - 30.0f, hi.z + 30.0f, bestOverX).first;
        auto [aimX, distance] = bestOverX(aimZ);
        // Sideways the best distance is often the same over a stretch: keep the camera
        // centred on the pins when that costs next to nothing.
        float middleX = (lo.x + hi.x) * 0.5f;
        float middle = NeededDistance(points, {middleX, groundY, aimZ}, margin);
        if (middle <= distance + 0.05f) {
            aimX = middleX;
            distance = middle;
        }
        engine::Vec3 aim{aimX, groundY, aimZ};
        for (int tries = 0;; ++tries) {
            engine::Vec3 shift = RoundHalf(aim - forward * distance - entry);
            bool framed = std::all_of(points.begin(), points.end(), [&](engine::Vec3 p) {
                return IsInView(entry + shift, p, margin);
            });
            if (framed || tries == 200)
                return shift;
            distance += 0.25f;
        }
    }

private:
    static float TanHalfFov() { return std::tan(VerticalFovDegrees * 0.5f * engine::kDegToRad); }

    static engine::Vec3 RoundHalf(engine::Vec3 v) {
        auto round = [](float f) { return std::round(f * 2.0f) / 2.0f; };
        return {round(v.x), round(v.y), round(v.z)};
    }

    // How far back along the view direction from `aim` the camera must stand to frame every
    // point with `margin` to spare.
    static float NeededDistance(std::span<const engine::Vec3> points, engine::Vec3 aim,
                                float margin) {
        engine::Quat rotation = Rotation();
        engine::Vec3 forward = rotation * engine::Vec3::Forward();
        engine::Vec3 right = rotation * engine::Vec3::Right();
        engine::Vec3 up = rotation * engine::Vec3::Up();
        float keep = 1.0f - 2.0f * margin;
        float kx = TanHalfFov() * Aspect * keep;
        float ky = TanHalfFov() * keep;
        float needed = 0.0f;
        for (engine::Vec3 p : points) {
            engine::Vec3 q = p - aim;
            float depth = std::max({std::fabs(engine::Vec3::Dot(q, right)) / kx,
                                    std::fabs(engine::Vec3::Dot(q, up)) / ky, NearClip});
            needed = std::max(needed, depth - engine::Vec3::Dot(q, forward));
        }
        return needed;
    }

    // The argument in [lo, hi] where the convex `f` is least, with f there.
    template <class F> static std::pair<float, float> TernaryMin(float lo, float hi, F f) {
        for (int i = 0; i < 60; ++i) {
            float a = lo + (hi - lo) / 3.0f;
            float b = hi - (hi - lo) / 3.0f;
            if (Value(f(a)) < Value(f(b)))
                hi = b;
            else
                lo = a;
        }
        float at = (lo + hi) * 0.5f;
        return std::pair{at, Value(f(at))};
    }

    static float Value(float v) { return v; }
    static float Value(std::pair<float, float> v) { return v.second; }
};

} // namespace game

#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// A half-line from `origin`. The direction is kept unit length (or zero when given zero), so
// distances along the ray are world distances.
class Ray {
public:
    constexpr Ray() = default;
    Ray(Vec3 origin, Vec3 direction) : origin_(origin), direction_(direction.Normalized()) {}

    constexpr Vec3 Origin() const { return origin_; }
    constexpr Vec3 Direction() const { return direction_; }
    constexpr void SetOrigin(Vec3 origin) { origin_ = origin; }
    void SetDirection(Vec3 direction) { direction_ = direction.Normalized(); }

    constexpr Vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vec3 origin_{};
    Vec3 direction_ = Vec3::Forward();
};

} // namespace engine

#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"

#include <cmath>

namespace engine {

// The points p with Dot(Normal(), p) + Distance() == 0. The normal is kept unit length, so
// GetDistanceToPoint is a true signed distance, positive on the side the normal faces.
// A zero normal (from a zero vector or collinear points) makes a degenerate plane: every
// distance is 0 and no ray hits it.
class Plane {
public:
    constexpr Plane() = default;
    // Plane through `point` facing `normal`.
    Plane(Vec3 normal, Vec3 point)
        : normal_(normal.Normalized()), distance_(-Vec3::Dot(normal_, point)) {}
    // Plane facing `normal` at signed `distance` from the origin (as Distance() reports).
    Plane(Vec3 normal, float distance) : normal_(normal.Normalized()), distance_(distance) {}
    // Plane through three points. The normal faces the side from which a, b, c run clockwise.
    Plane(Vec3 a, Vec3 b, Vec3 c) : Plane(Vec3::Cross(b - a, c - a), a) {}

    constexpr Vec3 Normal() const { return normal_; }
    constexpr float Distance() const { return distance_; }

    // Signed: positive in front (the side the normal faces), negative behind.
    constexpr float GetDistanceToPoint(Vec3 p) const { return Vec3::Dot(normal_, p) + distance_; }
    constexpr bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr Vec3 ClosestPointOnPlane(Vec3 p) const { return p - normal_ * GetDistanceToPoint(p); }
    constexpr Plane Flipped() const { return Plane(-normal_, -distance_, Raw{}); }

    // Distance along `ray` to the plane, from either side. Returns true with `enter` >= 0 when
    // the ray reaches it (a ray starting on the plane hits at 0). Otherwise returns false with
    // `enter` = 0 when the ray runs parallel to the plane, or the negative distance when the
    // plane lies behind the ray's origin.
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vec3::Dot(ray.Direction(), normal_);
        float toPlane = -GetDistanceToPoint(ray.Origin());
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter >= 0.0f;
    }

private:
    struct Raw {};
    // Takes the normal as given; for values already known to be unit length.
    constexpr Plane(Vec3 normal, float distance, Raw) : normal_(normal), distance_(distance) {}

    Vec3 normal_ = Vec3::Up();
    float distance_ = 0.0f;
};

} // namespace engine

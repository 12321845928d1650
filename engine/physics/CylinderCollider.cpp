/*
 * Intersects a ray with a capped cylinder. The ray is moved into the cylinder's frame, a start
 * inside is answered at once, and otherwise cap and side crossings compete through `consider`,
 * after which the winning normal is turned back to world space.
 */
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

bool CylinderCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // Half the scaled height: height 2 at y scale 3 gives h = 3, with caps at y = 3 and y = -3.
    float h = height * std::fabs(scale.y) * 0.5f;
    Vec3 dir = ray.Direction();
    // The negated comparisons also refuse a NaN radius or height.
    if (!(r > 0.0f) || !(h > 0.0f) || dir == Vec3::Zero() || maxDistance < 0.0f)
        return false;

    // Work in an unscaled frame at the cylinder's centre with y along its axis, so the shape is
    // round whatever the horizontal scales and distances stay in world units.
    Quat rotation = t.Rotation();
    Quat toFrame = rotation.Inverse();
    Vec3 c = t.TransformPoint(center);
    Vec3 o = toFrame * (ray.Origin() - c);
    Vec3 d = toFrame * dir;
    auto* self = const_cast<CylinderCollider*>(this);

    float radial = o.x * o.x + o.z * o.z;
    if (radial <= r * r && std::fabs(o.y) <= h) {
        hit = {ray.Origin(), -dir, 0.0f, self};
        return true;
    }

    std::optional<float> best;
    Vec3 bestNormal;
    auto consider = [&](float distance, Vec3 normal) {
        if (distance >= 0.0f && (!best || distance < *best)) {
            best = distance;
            bestNormal = normal;
        }
    };
    // Caps.
    if (std::fabs(d.y) > 1e-12f) {
        for (float capY : {h, -h}) {
            float distance = (capY - o.y) / d.y;
            float x = o.x + d.x * distance, z = o.z + d.z * distance;
            if (x * x + z * z <= r * r)
                consider(distance, {0.0f, capY > 0.0f ? 1.0f : -1.0f, 0.0f});
        }
    }
    // Side.
    float a = d.x * d.x + d.z * d.z;
    // A ray parallel to the axis can only enter through a cap, and a near zero would divide below.
    if (a > 1e-12f) {
        float b = o.x * d.x + o.z * d.z;
        // From o = (-3, 0, 0) along d = (1, 0, 0) with r = 1: b = -3, disc = 9 - 8 = 1, distance =
        // 3 - 1 = 2.
        float disc = b * b - a * (radial - r * r);
        if (disc >= 0.0f) {
            // The smaller root is the entry into the endless cylinder; if it lies behind the
            // start, `consider` drops it.
            float distance = (-b - std::sqrt(disc)) / a;
            float y = o.y + d.y * distance;
            if (std::fabs(y) <= h) {
                float x = o.x + d.x * distance, z = o.z + d.z * distance;
                consider(distance, Vec3{x, 0.0f, z} / r);
            }
        }
    }
    if (!best || *best > maxDistance)
        return false;
    hit = {ray.GetPoint(*best), (rotation * bestNormal).Normalized(), *best, self};
    return true;
}

} // namespace engine

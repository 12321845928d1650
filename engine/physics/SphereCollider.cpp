/*
 * Solves the ray-sphere quadratic directly in world space, as rotation does not change a ball. The
 * squared length of the direction is left out of the formula, so it relies on a unit direction.
 */
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    Vec3 dir = ray.Direction();
    if (!(r > 0.0f) || dir == Vec3::Zero() || maxDistance < 0.0f)
        return false;
    Vec3 c = t.TransformPoint(center);
    Vec3 oc = ray.Origin() - c;
    float along = Vec3::Dot(oc, dir);
    float outside = oc.SqrLength() - r * r;
    if (outside <= 0.0f) {
        hit = {ray.Origin(), -dir, 0.0f, const_cast<SphereCollider*>(this)};
        return true;
    }
    float disc = along * along - outside;
    if (disc < 0.0f)
        return false;
    // The nearer root is the entry. A centre 5 ahead with r = 2 gives along = -5, outside = 21,
    // disc = 4 and distance = 5 - 2 = 3.
    float distance = -along - std::sqrt(disc);
    // Starting outside, a negative entry means the ball lies behind the ray.
    if (distance < 0.0f || distance > maxDistance)
        return false;
    Vec3 point = ray.GetPoint(distance);
    // The point lies r from the centre, so dividing by r gives a unit normal.
    hit = {point, (point - c) / r, distance, const_cast<SphereCollider*>(this)};
    return true;
}

} // namespace engine

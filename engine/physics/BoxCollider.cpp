#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

float Axis(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 Unit(int i) {
    return {i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f};
}

} // namespace

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec3 dir = ray.Direction();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f || dir == Vec3::Zero() ||
        maxDistance < 0.0f)
        return false;
    if (!(std::fabs(size.x) > 0.0f && std::fabs(size.y) > 0.0f && std::fabs(size.z) > 0.0f))
        return false;

    // In the object's space the box is axis-aligned. The ray's direction is mapped by the
    // same linear map as points, so a step of 1 there is still one world unit along the ray
    // and the slab distances come out in world units.
    Vec3 o = t.InverseTransformPoint(ray.Origin());
    Vec3 d = t.InverseTransformPoint(ray.Origin() + dir) - o;
    Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    Vec3 lo = center - half;
    Vec3 hi = center + half;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(o, i), di = Axis(d, i), loI = Axis(lo, i), hiI = Axis(hi, i);
        if (std::fabs(di) < 1e-12f) {
            if (oi < loI || oi > hiI)
                return false;
            continue;
        }
        float t1 = (loI - oi) / di;
        float t2 = (hiI - oi) / di;
        // Entering through the low face means travelling toward +axis, so its normal is -axis.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit)
            return false;
    }
    if (exit < 0.0f)
        return false;
    auto* self = const_cast<BoxCollider*>(this);
    if (enter <= 0.0f) {
        hit = {ray.Origin(), -dir, 0.0f, self};
        return true;
    }
    if (enter > maxDistance)
        return false;

    // The face's world normal is perpendicular to its two edges as they appear in the world,
    // which holds however the object's chain scales and turns it.
    Vec3 local = o + d * enter;
    Vec3 base = t.TransformPoint(local);
    Vec3 e1 = t.TransformPoint(local + Unit((enterAxis + 1) % 3)) - base;
    Vec3 e2 = t.TransformPoint(local + Unit((enterAxis + 2) % 3)) - base;
    Vec3 normal = Vec3::Cross(e1, e2).Normalized();
    Vec3 outward = t.TransformPoint(local + Unit(enterAxis) * enterSign) - base;
    if (Vec3::Dot(normal, outward) < 0.0f)
        normal = -normal;
    hit = {ray.GetPoint(enter), normal, enter, self};
    return true;
}

} // namespace engine

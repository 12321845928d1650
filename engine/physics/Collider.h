#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

// A solid shape for ray casts, on the layer of its object, placed by its object's transform.
// Only enabled colliders on active objects are hit.
class Collider : public Component {
public:
    Vec3 center{}; // in the object's local space

    // The nearest point where `ray` enters the shape within `maxDistance`, in world units; a
    // ray starting inside hits at distance 0, at its origin, with the normal facing back along
    // the ray. `hit` is written only on a hit. A shape collapsed to nothing (zero size, radius
    // or scale) is never hit.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Physics;
    // The enabled colliders, in the order they became enabled.
    static const std::vector<Handle<Collider>>& Registered();
};

// A ball of `radius`, scaled by the largest axis of the object's world scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// A box of `size`, oriented and scaled with its object.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// An upright cylinder of `radius` and `height` along the object's up axis, scaled with its
// object (radius by the larger horizontal scale).
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 1.0f;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

} // namespace engine

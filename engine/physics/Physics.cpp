/*
 * Finds the nearest hit by one pass over the registered colliders, filtering by state, scene and
 * layer before the costlier shape test. Each hit shortens the reach given to the next shape.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    Scene* scene = Scene::Current();
    // The negated comparison also refuses a NaN distance.
    if (!scene || ray.Direction() == Vec3::Zero() || !(maxDistance >= 0.0f))
        return false;
    bool found = false;
    RaycastHit nearest;
    for (const Handle<Collider>& handle : Collider::Registered()) {
        const Collider* collider = handle.Get();
        // The list is shared by all scenes, so the scene is compared too.
        if (!collider || !collider->IsActiveAndEnabled() || &collider->GetScene() != scene)
            continue;
        int layer = collider->Owner().Layer();
        // The range test must come first: shifting by a negative count or by 32 is undefined.
        if (layer < 0 || layer >= Layers::kCount || (layerMask & (1u << layer)) == 0)
            continue;
        RaycastHit candidate;
        // Within the nearest so far only: a farther shape cannot win. Ties keep the earlier.
        float reach = found ? nearest.distance : maxDistance;
        if (collider->Raycast(ray, reach, candidate) &&
            (!found || candidate.distance < nearest.distance)) {
            nearest = candidate;
            found = true;
        }
    }
    if (found)
        hit = nearest;
    return found;
}

} // namespace engine

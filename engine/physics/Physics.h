#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>

namespace engine {

// Queries over the colliders of the current scene.
class Physics {
public:
    // The nearest hit within `maxDistance` on a collider of the current scene whose object's
    // layer is in `layerMask`; of equally near ones, the one enabled first. `hit` is written
    // only on a hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1000.0f,
                        std::uint32_t layerMask = Layers::kAll);
};

} // namespace engine

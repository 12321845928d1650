#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;

// Where a ray met a collider.
struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
};

} // namespace engine

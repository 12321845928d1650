#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Layers.h"

#include <cstdint>

namespace game {

class PinPoint;

// Picks the pin under a screen point by a ray from the main camera.
class PinPointsTracer : public engine::Component {
public:
    std::uint32_t _mask = engine::Layers::kAll; // the layers of the pins' colliders

    // The pin whose collider (or a child's) the ray meets first within 1000 units, or none.
    PinPoint* Get(engine::Vec3 mousePos) const;
};

} // namespace game

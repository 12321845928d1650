#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <string>

namespace game {

class PinPoint;

// Brings a level in beside the hero's pin and walks the hero into it; ends a level run.
// The stage run drives it through these operations; the transition itself is built with
// the level loader and the bridges.
class LoadProcess : public engine::Component {
public:
    // Starts a transition from `currentPoint` into the level file `levelName`; the stage's
    // camera offset and rotation frame the hero's pin. Completes with true once the hero
    // has captured the entry pin and the level is shown; fails when the level cannot be built.
    virtual engine::Task<bool> StartProcess(PinPoint* currentPoint, std::string levelName,
                                            engine::Vec3 cameraShift,
                                            engine::Quat cameraRotation) = 0;
    // The last connected pin becomes the menu pin, the rest of the level hides, bridges go.
    virtual void UnloadLevel() = 0;
};

} // namespace game

#pragma once

#include "engine/async/Task.h"
#include "engine/math/Vec3.h"
#include "game/bridge/BridgeTransition.h"

namespace game {

class PinPoint;

// The walk into the kingdom: the kingdom is placed beside the hero's pin, a bridge grows to
// its pin, the scenery slides in while the hero crosses, and taking the pin ends in the
// kingdom state. One in the scene.
class KingdomLoadProcess : public BridgeTransition {
public:
    // Designer value: where the kingdom pin stands, from the hero's pin (x and z only).
    engine::Vec3 _levelShift;

    // Completes with true when the hero has taken the kingdom pin.
    engine::Task<bool> StartProcess(PinPoint* currentPoint);

protected:
    void Arrived() override;
};

} // namespace game

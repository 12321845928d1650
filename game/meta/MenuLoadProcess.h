#pragma once

#include "engine/async/Task.h"
#include "engine/math/Vec3.h"
#include "game/bridge/BridgeTransition.h"

namespace game {

class PinPoint;

// The walk back from the kingdom: the menu pin is placed beside the hero's pin, a bridge grows
// to it, the kingdom slides away while the hero crosses, and taking the pin ends in the menu
// state. One in the scene.
class MenuLoadProcess : public BridgeTransition {
public:
    // Designer value: where the menu pin stands, from the hero's pin (x and z only).
    engine::Vec3 _levelShift;

    // Completes with true when the hero has taken the menu pin.
    engine::Task<bool> StartProcess(PinPoint* currentPoint);

protected:
    void Arrived() override;
};

} // namespace game

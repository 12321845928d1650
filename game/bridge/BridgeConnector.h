#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class PinPoint;

// Lays rope bridges between pins, drawn by the player or by script. The game flow reads and
// sets the pin a level run starts from; the bridges themselves are built with the rope.
class BridgeConnector : public engine::Component {
public:
    static inline engine::Handle<BridgeConnector> Instance;

    // The pin the hero last reached by a bridge: where the next level run starts.
    engine::Handle<PinPoint> LastConnectedPin;

    virtual void RemoveAllBridges() = 0;

protected:
    void OnCreated() override { Instance = this; }
};

} // namespace game

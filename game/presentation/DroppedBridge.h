#pragma once

#include "engine/core/Component.h"

namespace game {

class Wire;

// A bridge let go where no pin takes it is seen to spring back onto the hero's pin: a copy of
// its planks as they lay (built from the bridge's own link template, so it looks like the
// bridge) shrinks back to the end at the hero's pin with a little overshoot, then goes. The copy
// is only a look: no rope, no collider, nothing the rules see; the rules destroy the bridge
// itself at once, as ever.
class DroppedBridge : public engine::Component {
public:
    // Designer values.
    float _time = 0.34f; // seconds from the release until the copy is gone

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnBridgeDropped(Wire& wire);
};

} // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class PinPoint;

// While a bridge is dragged, lights up the pin it would connect to if the finger were lifted
// now: the bridge connector's own pick, read every frame after its drag step. The light goes
// when the drag ends or moves off every pin.
class DragHighlight : public engine::Component {
public:
    // Designer values: the glow placed under the picked pin, sized for a pin of radius 1.
    engine::Handle<engine::SceneObject> _glow;
    float _pulseSpeed = 6.0f;   // radians per second of the breathing
    float _pulseAmount = 0.08f; // share of the glow's size it breathes by

    // The pin lit now; none while nothing is.
    PinPoint* Lit() const { return lit_.Get(); }

protected:
    void OnAfterFrame() override;

private:
    engine::Handle<PinPoint> lit_;
    float phase_ = 0;
};

} // namespace game

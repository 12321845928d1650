#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class RopeChain;
}

namespace game {

class PinPoint;

// The hero's footsteps on the planks: while it crosses a bridge just laid (from the moment the
// bridge is finished until it attacks at the far end), a step as it sets off and one for every
// stride it covers. Counted by the way it has come, not by its run's animation, so the steps go
// with the figure over the rope whatever it plays.
class StepSounds : public engine::Component {
public:
    // Designer value: world units between two steps; the run's half loop at the hero's speed.
    float _stride = 0.85f;

    // Whether the hero is on its way over a bridge.
    bool IfCrossing() const { return crossing_; }

protected:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void OnPointsConnected(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* chain);
    void OnAttackPoint(PinPoint* pin1, PinPoint* pin2);

    bool crossing_ = false;
    bool setOff_ = false; // the first step of this crossing was heard
    float travelled_ = 0; // along the ground since the last step
    engine::Vec3 last_{}; // where the hero was at the end of the last frame
};

} // namespace game

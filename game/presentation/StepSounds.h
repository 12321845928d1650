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
// with the figure over the rope whatever it plays; a rope still swinging from a quick drag
// throws the figure about, so steps never come closer than a short while.
class StepSounds : public engine::Component {
public:
    // Designer values: world units between two steps, the run's half loop at the hero's speed;
    // the least game seconds between two steps.
    float _stride = 0.85f;
    float _minInterval = 0.2f;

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
    float sinceStep_ = 0; // game seconds since then
    engine::Vec3 last_{}; // where the hero was at the end of the last frame
};

} // namespace game

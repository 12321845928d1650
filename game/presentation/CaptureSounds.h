#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class EnemyCastle;
class PinPoint;

// The sound of a pin being taken, by the fight it plays: a pop as the hero lands on a plain pin
// and its points start to count, a rising chime as a multiplier starts multiplying, and a stone
// thud as a castle falls. A guard's pin is taken with the kick that throws the guard (the fight's
// sounds).
class CaptureSounds : public engine::Component {
protected:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void OnAttackPoint(PinPoint* pin1, PinPoint* pin2);
    void OnPointCaptured(PinPoint* point, bool ifCaptured);

    engine::Handle<PinPoint> besieged_; // the pin whose castle is under attack
    engine::Handle<EnemyCastle> castle_;
};

} // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Character;
class PinPoint;

// The sounds of a fight at a guard's or a castle's pin: a punch as the puncher's fist lands
// (halfway through its punch), then the blow that ends it: a kick when the hero throws the
// guard, a thud when the hero is the one thrown (by the guard, or thrown back by the castle).
class FightSounds : public engine::Component {
public:
    // Share of the punch after which the fist lands.
    float _punchLands = 0.5f;

protected:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void OnAttackPoint(PinPoint* pin1, PinPoint* pin2);
    void OnPointCaptured(PinPoint* point, bool ifCaptured);
    void OnBlow(PinPoint* pin, bool heroWon);
    // Whether `figure` is past the landing of a punch.
    bool IfPunchLanded(const Character* figure) const;

    engine::Handle<PinPoint> pin_; // the pin fought over; none between fights
    engine::Handle<Character> guard_;
    bool castle_ = false;
    bool punched_ = false;
};

} // namespace game

#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Hero;
class PinPoint;

// The game's core rule: the hero's score against a pin's points, per kind of pin. Answers an
// attack by letting the pin's animation play while the points move, hands a won pin to the
// hero, counts its crown and announces the outcome.
class PointsInteraction : public engine::Component {
public:
    // The hero of the hero controller, read anew on every use; none without one.
    game::Hero* _hero() const;

    void OnAttackPoint(PinPoint* pin1, PinPoint* pin2);
    // True when pin2 is captured (or was the hero's already), false when the hero lost.
    engine::Task<bool> AttackPoint(PinPoint* pin2);
    bool IfCanWin(const PinPoint* pin2) const;
    // The decision for a hero holding `heroScore`: whether it would win against `pin` now.
    static bool IfCanWin(const PinPoint& pin, int heroScore);
    // Moves the points at once and lets both displays count over `time`; a won pin becomes the
    // hero's current pin `time` later.
    void ChangePoints(PinPoint* pin2, bool ifCanWin, float time);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Task<> Attack(engine::Handle<PinPoint> pin2);
    engine::Task<> PointsStep(engine::Handle<PinPoint> pin2, bool ifCanWin, float time);

    bool subscribed_ = false;
};

} // namespace game

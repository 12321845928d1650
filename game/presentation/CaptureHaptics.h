#pragma once

#include "engine/core/Component.h"
#include "game/presentation/FreshCaptures.h"

namespace game {

class PinPoint;

// Buzzes the phone in the hand: briefly on every pin taken, longer when a fight is lost. The
// buzz goes with the sounds: with the sound switched off or muted the phone stays still.
class CaptureHaptics : public engine::Component {
public:
    // Designer values, milliseconds.
    int _captureMs = 20;
    int _lossMs = 90;

    // Whether the player hears the effects, and so feels them.
    static bool IfFeltNow();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnAttackPoint(PinPoint* from, PinPoint* pin);
    void OnPointCaptured(PinPoint* point, bool ifCaptured);

    FreshCaptures fresh_; // a walk back onto the hero's own pin is no capture to feel
};

} // namespace game

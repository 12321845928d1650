#pragma once

#include "engine/core/Handle.h"

#include <vector>

namespace game {

class PinPoint;

// Tells a capture from a walk back onto a pin the hero already holds (which the rules also
// announce as captured): the pins attacked while they were not the hero's, kept until their
// outcome.
class FreshCaptures {
public:
    // On the attack, before its points step hands the pin over.
    void Attacked(PinPoint* pin);
    // The outcome: true once for a pin taken that was not the hero's when attacked.
    bool Captured(PinPoint* pin, bool ifCaptured);

private:
    std::vector<engine::Handle<PinPoint>> attacked_;
};

} // namespace game

#pragma once

#include "engine/math/Color.h"
#include "game/level/PinType.h"

namespace game {

class PinPoint;

// How a capture shows, by the kind of pin taken: a neutral pin a plain pop, a guard's pin a
// firmer one, a multiplier a brighter, bigger one (x3 more than x2). A castle's own debris is
// its burst, so it throws no sparks of ours.
struct CaptureLook {
    float popAmount = 0;  // extra width at the pop's peak: 0.15 is 15 % wider
    float popTime = 0;    // seconds
    int sparks = 0;       // how many sparks fly
    float sparkSpeed = 0; // world units per second
    float whiten = 0;     // share of white mixed into the owner's colour

    static CaptureLook For(PinType type);
    // The colour of `owner`'s pins in the scene's palette; none without one.
    static bool OwnerColour(PinOwnerType owner, engine::Color& colour);
};

} // namespace game

#pragma once

namespace game {

// A damped wobble over u in [0, 1]: out at once to its peak of 1 (at u = 0.14), back past 0 by
// a little over a third of that, settling, and exactly 0 from u = 1 on (and before 0). The
// shape of a pop and of a nudge.
float Punch(float u);

} // namespace game

/*
 * Remaps through a fraction t: 5 from [0, 10] onto [20, 40] gives t = 0.5, then 30.
 */
#include "game/util/MathHelper.h"

namespace game {

float MathHelper::Remap(float value, float from1, float to1, float from2, float to2) {
    float t = (value - from1) / (to1 - from1);
    return from2 + t * (to2 - from2);
}

} // namespace game

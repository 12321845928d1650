#pragma once

namespace game {

class MathHelper {
public:
    MathHelper() = delete;

    // Maps value from [from1, to1] onto [from2, to2] without clamping; divides before it
    // multiplies. No guard for from1 == to1 (gives inf or NaN).
    static float Remap(float value, float from1, float to1, float from2, float to2);
};

} // namespace game

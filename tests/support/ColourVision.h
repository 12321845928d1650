#pragma once

#include "engine/math/Color.h"

#include <cmath>

namespace engine::testing {

inline float ToLinear(float c) {
    return std::pow(c, 2.2f);
}
inline float ToDisplay(float c) {
    return std::pow(std::fmax(0.0f, std::fmin(1.0f, c)), 1 / 2.2f);
}

// How a colour looks to a player with deuteranopia (the most common colour blindness), by the
// simulation matrix of Machado, Oliveira and Fernandes (2009), in linear light.
inline Color Deuteranope(Color c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    return {ToDisplay(0.367322f * r + 0.860646f * g - 0.227968f * b),
            ToDisplay(0.280085f * r + 0.672501f * g + 0.047413f * b),
            ToDisplay(-0.011820f * r + 0.042940f * g + 0.968881f * b)};
}

inline float ColourDistance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

} // namespace engine::testing

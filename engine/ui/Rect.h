#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: x, y is its bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Empty() const { return !(width > 0 && height > 0); }

    // Edges count as inside; an empty rectangle contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return !Empty() && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine

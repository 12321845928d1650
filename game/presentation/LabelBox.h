#pragma once

#include "engine/math/Vec3.h"

#include <string_view>

namespace engine {
class Camera;
class Text;
} // namespace engine

namespace game {

// The room a world label takes on screen, from its text alone: a little more than its glyphs
// cover (the font's widest digit and the glyphs' soft rim included), so boxes kept apart keep
// the labels apart. Labels are laid out around their position and face the camera.
struct LabelBox {
    float halfWidth = 0;  // world units along the camera's right
    float halfHeight = 0; // world units along the camera's up

    // Half a box's height, in ems.
    static constexpr float HalfHeightEms = 0.62f;

    static LabelBox Of(std::string_view text, float emHeight);
    // The box of `text`'s label at its current size; empty for an empty or inactive label.
    static LabelBox Of(const engine::Text& text);
    bool Empty() const { return !(halfWidth > 0); }
};

// A label's box on screen, in pixels (origin bottom-left).
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool valid = false;

    static ScreenBox Of(const engine::Camera& camera, engine::Vec3 centre, LabelBox box);
    bool Overlaps(const ScreenBox& o, float gap) const {
        return valid && o.valid && x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap &&
               o.y0 < y1 + gap;
    }
};

} // namespace game

#pragma once

#include <string_view>

namespace engine {
class Text;
}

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
    // The same with the label's height scale given (its up axis's length in the world), marks
    // it carries included.
    static LabelBox Of(const engine::Text& text, float heightScale);
    bool Empty() const { return !(halfWidth > 0); }
};

} // namespace game

#pragma once

#include "engine/math/Vec2.h"

#include <vector>

namespace engine {

// A straight stroke of a round pen; from == to is a dot.
struct GlyphStroke {
    Vec2 from, to;
};

// One glyph of the built-in font, drawn with a round pen on a grid: x to the right, y down
// from the capitals' top, in grid steps; row 6 stands on the baseline, rows 7 and 8 hang below
// it. `left` and `right` bound the glyph's body in x (its advance follows from them).
struct GlyphShape {
    char32_t codePoint = 0;
    std::vector<GlyphStroke> strokes;
    float left = 0, right = 0;
    float weight = 1; // the pen's width relative to the face's
};

// Every glyph of the built-in font: printable ASCII but the space (which has no ink), and
// the few symbols the game shows.
std::vector<GlyphShape> BuiltInGlyphShapes();

} // namespace engine

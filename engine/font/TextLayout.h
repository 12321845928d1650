#pragma once

#include "engine/font/GlyphAtlas.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"

#include <vector>

namespace engine {

struct GlyphQuad {
    Vec2 min, max;     // position, y up, in the caller's units
    Vec2 uvMin, uvMax; // atlas uv, v down: uvMin is the glyph's top-left in the image
    Color color;
    float italicShear = 0; // x offset per unit of height for the top edge
};

struct TextBox {
    Vec2 min, max; // y up
};

// The slant of italic runs (the quads lean about the baseline).
inline constexpr float kItalicShear = 0.2f;

// Lays `runs` out in `box` (y up): lines split at '\n' and, when `wrap`, wrapped at spaces
// where a line is wider than the box (a single word wider than the box overflows it). Each
// run is drawn at run.SizeOr(baseSize), the em height in the caller's units. Lines are aligned
// by `alignment` and the block of lines is centred vertically in the box; a zero box puts the
// block around its point. A line's width runs to its last glyph (trailing spaces do not count).
// UTF-8 is decoded; a bad byte shows as the fallback glyph; '\r' is ignored and '\t' is a
// space. Spaces make no quad. Appends to `out` (it is not cleared) and allocates nothing else,
// so a caller reusing `out` every frame allocates nothing once it has grown. Returns the size
// of the laid-out block.
Vec2 LayOutText(const GlyphAtlas& atlas, const std::vector<TextRun>& runs, float baseSize,
                Text::Alignment alignment, TextBox box, bool wrap, std::vector<GlyphQuad>& out);

// The size the text would take (no box, no wrap).
Vec2 MeasureText(const GlyphAtlas& atlas, const std::vector<TextRun>& runs, float baseSize);

} // namespace engine

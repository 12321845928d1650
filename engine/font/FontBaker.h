#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// What to bake into the game's glyph atlas.
struct FontBakeSettings {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // 32 pixels to the em draws the game's largest texts on a phone without visible rounding,
    // at two thirds of the pixels 40 took.
    int emPixels = 32; // the em square's height in atlas pixels
    int padding = 5;   // pixels of field around each glyph; the field reaches 0 there
    int onEdge = 128;  // the field's value on a glyph's outline
    // Characters beyond printable ASCII (32..126) that the game's texts show; add one here and
    // re-bake when a text needs it (a font test reads game/ for such characters).
    std::vector<char32_t> extraCodePoints{
        U'\u21BB', // the level's restart control
        U'\u2714', // a pin the hero can beat now
        U'\u2718', // a pin the hero cannot beat yet
    };
};

// The baked atlas: the image and the two files the game loads (content/Fonts/Text.png and
// Text.json). Baking the same fonts with the same settings gives the same bytes.
struct BakedFont {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // width * height, row 0 on top
    std::vector<std::uint8_t> png;
    std::string json;
    std::size_t glyphCount = 0;        // both faces, spaces included
    std::size_t kerningPairCount = 0;  // both faces
    std::vector<std::string> warnings; // characters a face lacks (they show the fallback)
};

// Bakes both faces into one signed distance field atlas of the smallest power-of-two size
// that holds them. False with the reason in `error` when a font cannot be read or the
// glyphs do not fit in GlyphAtlas::kMaxSide.
bool BakeFont(const FontBakeSettings& settings, BakedFont& out, std::string& error);

} // namespace engine

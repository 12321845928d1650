#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::font_ttf {

// A signed distance field of one glyph: `left` and `top` place its top-left pixel relative to
// the pen on the baseline (x right, y down, as the font rasteriser gives them).
struct SdfBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> pixels;
};

// One face of a TrueType file, read with stb_truetype. Meant for the fonts the tool bakes from
// the system, not for files from strangers: the rasteriser does not defend against hostile
// font data.
class TrueTypeFont {
public:
    TrueTypeFont();
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    bool Open(const std::filesystem::path& file, std::string& error);

    float ScaleForEm(float pixels) const;
    // In font units; descent is negative.
    void VerticalMetrics(int& ascent, int& descent, int& lineGap) const;
    bool Has(char32_t c) const;
    int Advance(char32_t c) const;                    // font units
    int Kerning(char32_t left, char32_t right) const; // font units
    SdfBitmap Sdf(char32_t c, float scale, int padding, std::uint8_t onEdge,
                  float pixelDistanceScale) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::font_ttf

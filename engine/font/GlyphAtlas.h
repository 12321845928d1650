#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Glyph {
    Vec2 atlasMin, atlasMax; // uv 0..1, v down: atlasMin is the top-left texel corner
    Vec2 offset;             // quad bottom-left relative to the pen on the baseline, in em units
    Vec2 size;               // quad size in em units; zero for glyphs without ink (space)
    float advance = 0;       // em units
};

enum class FontFace { Regular, Bold };

// The game's baked font: a single-channel signed distance field of every glyph of two faces,
// with their metrics (made by apps/pinbridge-font, see scripts/make-font). Immutable once
// loaded, so one atlas serves every text and the renderer together.
class GlyphAtlas {
public:
    // Largest accepted atlas side, glyphs per face and kerning pairs per face: a file beyond
    // them is refused rather than trusted.
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxGlyphs = 4096;
    static constexpr std::size_t kMaxKerningPairs = 65536;
    // The glyph drawn for any character the atlas lacks.
    static constexpr char32_t kFallback = U'?';

    // Reads content/<resourceBase>.json and .png. On failure returns none and says why in
    // `error` (naming the file); nothing else changes, so the caller can log it and draw with
    // BuiltIn() instead.
    static std::shared_ptr<const GlyphAtlas> Load(std::string_view resourceBase,
                                                  std::string& error);
    // Load(), or when it fails BuiltIn(), with one warning in the log naming the file and why.
    static std::shared_ptr<const GlyphAtlas> LoadOrBuiltIn(std::string_view resourceBase);
    // The same as Load from bytes already in memory; `name` only labels the error messages.
    static std::shared_ptr<const GlyphAtlas> FromMemory(std::string_view json,
                                                        const std::vector<std::uint8_t>& png,
                                                        std::string_view name, std::string& error);

    // A small font of our own drawn in code (engine/font/BuiltInGlyphs.cpp): printable ASCII
    // and the symbols the game shows, in both faces, without kerning. Made on the first call
    // (under 2 ms in a release build) and kept, so a game with its atlas whole never makes it.
    static std::shared_ptr<const GlyphAtlas> BuiltIn();
    // A new one on every call, for measuring what BuiltIn() costs the first time.
    static std::shared_ptr<const GlyphAtlas> MakeBuiltIn();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width * Height bytes, row 0 = top row of the image.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // The field's value at a glyph's edge, 0..1 (the shader's threshold).
    float EdgeValue() const { return edge_; }
    // SDF spread in em units (for the shader's edge width).
    float SpreadEm() const { return spreadEm_; }
    float LineHeight() const { return lineHeight_; }
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; } // negative: below the baseline

    // The glyph of `c`, or the fallback glyph when the face has none.
    const Glyph& Find(FontFace face, char32_t c) const;
    bool Contains(FontFace face, char32_t c) const;
    float Kerning(FontFace face, char32_t left, char32_t right) const; // em units
    // A texel well inside the field (a solid block baked for it), for plain filled rectangles
    // drawn with the same texture and shader.
    Vec2 SolidUv() const { return solidUv_; }

private:
    GlyphAtlas() = default; // only loads make one: a default atlas has no fallback glyph

    struct Face {
        std::vector<char32_t> codePoints;    // sorted
        std::vector<Glyph> glyphs;           // in the order of codePoints
        std::uint32_t ascii[128] = {};       // index + 1 into glyphs, 0 when absent
        std::vector<std::uint64_t> kernKeys; // (left << 32 | right), sorted
        std::vector<float> kernValues;
        const Glyph* fallback = nullptr;
    };

    const Face& FaceOf(FontFace face) const { return faces_[face == FontFace::Bold ? 1 : 0]; }
    const Glyph* Lookup(const Face& face, char32_t c) const;

    friend struct AtlasReader;

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    float edge_ = 0.5f, spreadEm_ = 0, lineHeight_ = 1, ascender_ = 0, descender_ = 0;
    Vec2 solidUv_;
    Face faces_[2];
};

} // namespace engine

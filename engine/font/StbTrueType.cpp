// The TrueType reader and distance-field rasteriser, stb_truetype behind TrueTypeFont. Its
// functions are static to this file so no other copy of stb_truetype can clash with it.
#include "engine/font/TrueTypeFont.h"

#include "engine/file/FileLimits.h"
#include "engine/file/WholeFile.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::font_ttf {

// Keeps the file's bytes beside the stb_truetype state that reads them. `info` points into
// `bytes`, so that buffer must not be changed or freed while `info` is in use.
struct TrueTypeFont::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

TrueTypeFont::TrueTypeFont() = default;
TrueTypeFont::~TrueTypeFont() = default;

// Builds the font in a local Impl and hands it to impl_ last, so a failed call leaves a font
// opened earlier in place. The other methods read through impl_ and need one successful Open
// first.
bool TrueTypeFont::Open(const std::filesystem::path& file, std::string& error) {
    WholeFile read = WholeFile::Read(file, FileLimits::kFontBytes);
    if (!read.Ok()) {
        error = "cannot read font " + file.string() + ": " + read.error;
        return false;
    }
    // The table directory alone takes 12 bytes.
    if (read.bytes.size() < 12) {
        error = "font " + file.string() + " has an unlikely size (" +
                std::to_string(read.bytes.size()) + " bytes)";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(read.bytes.begin(), read.bytes.end());
    // Index 0 takes the first font of a collection file; a negative offset means the bytes are no
    // font.
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        error = "not a TrueType font: " + file.string();
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

float TrueTypeFont::ScaleForEm(float pixels) const {
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

void TrueTypeFont::VerticalMetrics(int& ascent, int& descent, int& lineGap) const {
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
}

// Glyph index 0 is the font's missing-glyph shape. Advance would return that shape's width for an
// absent character, so ask here first.
bool TrueTypeFont::Has(char32_t c) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0;
}

int TrueTypeFont::Advance(char32_t c) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(c), &advance, &bearing);
    return advance;
}

int TrueTypeFont::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                         static_cast<int>(right));
}

// Values rise inwards from onEdge by pixelDistanceScale per pixel: with 128 and 16, a pixel two
// pixels outside the outline holds 96.
SdfBitmap TrueTypeFont::Sdf(char32_t c, float scale, int padding, std::uint8_t onEdge,
                            float pixelDistanceScale) const {
    SdfBitmap out;
    unsigned char* field =
        stbtt_GetCodepointSDF(&impl_->info, scale, static_cast<int>(c), padding, onEdge,
                              pixelDistanceScale, &out.width, &out.height, &out.left, &out.top);
    // A glyph without ink, such as a space, has no field and yields a bitmap of zero size.
    if (!field) {
        out = {};
        return out;
    }
    out.pixels.assign(field, field + static_cast<std::size_t>(out.width) *
                                         static_cast<std::size_t>(out.height));
    stbtt_FreeSDF(field, nullptr);
    return out;
}

} // namespace engine::font_ttf

/*
 * Renders a regular and a bold font into one grey atlas of distance fields and describes it in
 * JSON. BakeFont renders the wanted characters of each face and collects their kerning, Pack finds
 * places for the fields, the pixels are copied there and encoded as PNG, and WriteFace lists each
 * face. Pack writes positions through pointers into the glyph lists, so those lists must be
 * complete before the rectangles are made and must not grow afterwards. The result is built in a
 * local and moved out at the end, so a failure leaves the caller's output as it was.
 */
#include "engine/font/FontBaker.h"

#include "engine/font/GlyphAtlas.h"
#include "engine/font/PngCodec.h"
#include "engine/font/TrueTypeFont.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using font_ttf::SdfBitmap;
using font_ttf::TrueTypeFont;

// The solid block: big enough that bilinear samples around its centre never reach its border.
constexpr int kSolidSide = 6;
// Empty pixels between packed rectangles, so filtering at a quad's edge never picks up a
// neighbour.
constexpr int kGap = 1;

struct BakedGlyph {
    char32_t codePoint = 0;
    SdfBitmap field;
    float advance = 0; // pixels
    // Stays 0, 0 for a glyph without pixels, which is never packed.
    int x = 0, y = 0;  // where it landed in the atlas
};

struct BakedFace {
    const char* name;
    std::vector<BakedGlyph> glyphs; // by code point
    std::vector<std::pair<std::pair<char32_t, char32_t>, float>> kerning;
};

// A number with at most three decimals and no trailing zeros, the same in every locale.
std::string Number(float value) {
    // Rounding first lets the comparison with 0 below catch values such as -0.0004, which would
    // otherwise print as -0.000.
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                   rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 3);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    // Three decimals are always printed, so the stripping of zeros stops at the point: 10.000 ends
    // as 10, and 12.500 as 12.5.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text.empty() ? "0" : text;
}

struct Rect {
    int w = 0, h = 0;
    int* x = nullptr;
    int* y = nullptr;
    int order = 0; // ties broken by the order they were made in, so packing is repeatable
};

// Shelf packing, tallest first: rows as tight as the glyph heights allow.
bool Pack(std::vector<Rect> rects, int width, int height) {
    // std::sort does not keep equal elements in order, so `order` has to decide. `rects` is a
    // copy, which leaves the caller's list unchanged for the next size.
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        if (a.h != b.h)
            return a.h > b.h;
        if (a.w != b.w)
            return a.w > b.w;
        return a.order < b.order;
    });
    int x = 0, y = 0, shelf = 0;
    for (const Rect& r : rects) {
        if (r.w > width)
            return false;
        // `x` already includes the gap after the last rectangle. In a width of 256, rectangles 100
        // wide land at 0 and 101; the third would end at 302, so it opens a new row.
        if (x + r.w > width) {
            y += shelf + kGap;
            x = 0;
            shelf = 0;
        }
        // Some positions may already be written when this fails; a later try that succeeds
        // overwrites them all.
        if (y + r.h > height)
            return false;
        *r.x = x;
        *r.y = y;
        x += r.w + kGap;
        shelf = std::max(shelf, r.h);
    }
    return true;
}

void WriteFace(std::string& json, const BakedFace& face, bool last) {
    json += "    \"";
    json += face.name;
    json += "\": {\n      \"glyphs\": [\n";
    for (std::size_t i = 0; i < face.glyphs.size(); ++i) {
        const BakedGlyph& g = face.glyphs[i];
        // The eight numbers follow the order BakeFont writes under glyphFields, so the two must
        // change together. The sign of top is flipped on the way out.
        json += "        [" + std::to_string(static_cast<std::uint32_t>(g.codePoint)) + ", " +
                std::to_string(g.x) + ", " + std::to_string(g.y) + ", " +
                std::to_string(g.field.width) + ", " + std::to_string(g.field.height) + ", " +
                std::to_string(g.field.left) + ", " + std::to_string(-g.field.top) + ", " +
                Number(g.advance) + "]";
        json += i + 1 < face.glyphs.size() ? ",\n" : "\n";
    }
    json += "      ],\n      \"kerning\": [";
    // Several pairs a line: there are hundreds, and each says little.
    constexpr std::size_t kPerLine = 8;
    for (std::size_t i = 0; i < face.kerning.size(); ++i) {
        const auto& [pair, amount] = face.kerning[i];
        json += i % kPerLine == 0 ? "\n        " : " ";
        json += "[" + std::to_string(static_cast<std::uint32_t>(pair.first)) + ", " +
                std::to_string(static_cast<std::uint32_t>(pair.second)) + ", " + Number(amount) +
                "]";
        if (i + 1 < face.kerning.size())
            json += ",";
    }
    json += face.kerning.empty() ? "]\n" : "\n      ]\n";
    json += last ? "    }\n" : "    },\n";
}

} // namespace

bool BakeFont(const FontBakeSettings& settings, BakedFont& out, std::string& error) {
    // Padding is a divisor below, and onEdge must fit in a byte with room for levels on both sides
    // of it.
    if (settings.emPixels < 8 || settings.emPixels > 256 || settings.padding < 1 ||
        settings.padding > 64 || settings.onEdge < 1 || settings.onEdge > 254) {
        error = "font bake settings out of range";
        return false;
    }
    std::vector<char32_t> wanted;
    for (char32_t c = 32; c <= 126; ++c)
        wanted.push_back(c);
    // Extras up to 126 are either in the list already or control characters; surrogates are not
    // characters.
    for (char32_t c : settings.extraCodePoints)
        if (c > 126 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
            wanted.push_back(c);
    // unique removes only neighbouring duplicates, so the sort has to come first. It also puts
    // each face's glyphs in code point order.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    TrueTypeFont fonts[2];
    if (!fonts[0].Open(settings.regular, error) || !fonts[1].Open(settings.bold, error))
        return false;

    BakedFont baked;
    BakedFace faces[2] = {{"regular", {}, {}}, {"bold", {}, {}}};
    const float em = static_cast<float>(settings.emPixels);
    const auto onEdge = static_cast<std::uint8_t>(settings.onEdge);
    // Levels per pixel of distance: with onEdge 128 and padding 8 it is 16, so going from 128 at
    // the outline down to 0 takes eight pixels, just the padding.
    const float distanceScale =
        static_cast<float>(settings.onEdge) / static_cast<float>(settings.padding);
    // Both faces share one set of line metrics, the extremes of the two. Descent is negative,
    // hence min for it and the subtraction in lineHeight: 1900 - (-500) + 0 font units at scale
    // 0.02 make 48 pixels.
    float ascender = 0, descender = 0, lineHeight = 0;
    for (int f = 0; f < 2; ++f) {
        const TrueTypeFont& font = fonts[f];
        BakedFace& face = faces[f];
        const float scale = font.ScaleForEm(em);
        int ascent = 0, descent = 0, lineGap = 0;
        font.VerticalMetrics(ascent, descent, lineGap);
        ascender = std::max(ascender, static_cast<float>(ascent) * scale);
        descender = std::min(descender, static_cast<float>(descent) * scale);
        lineHeight = std::max(lineHeight, static_cast<float>(ascent - descent + lineGap) * scale);
        // Missing characters are shown as the fallback, so a font without it fails the bake, while
        // other gaps only add a warning.
        if (!font.Has(GlyphAtlas::kFallback)) {
            error = std::string("the ") + face.name + " font has no fallback glyph '?'";
            return false;
        }
        for (char32_t c : wanted) {
            if (!font.Has(c)) {
                baked.warnings.push_back(std::string("the ") + face.name + " font has no U+" +
                                         std::to_string(static_cast<std::uint32_t>(c)) +
                                         "; it shows as '?'");
                continue;
            }
            BakedGlyph g;
            g.codePoint = c;
            g.field = font.Sdf(c, scale, settings.padding, onEdge, distanceScale);
            g.advance = static_cast<float>(font.Advance(c)) * scale;
            face.glyphs.push_back(std::move(g));
        }
        // Both orders of a pair are asked for, since kerning depends on which glyph stands left.
        // The cost grows with the square of the glyph count: 95 glyphs make 9025 lookups a face.
        for (const BakedGlyph& left : face.glyphs)
            for (const BakedGlyph& right : face.glyphs) {
                const float amount =
                    static_cast<float>(font.Kerning(left.codePoint, right.codePoint)) * scale;
                // Smaller amounts would be written as 0 by Number.
                if (std::abs(amount) >= 0.0005f)
                    face.kerning.push_back({{left.codePoint, right.codePoint}, amount});
            }
    }

    int solidX = 0, solidY = 0;
    std::vector<Rect> rects;
    // The solid block takes order 0; each glyph then takes the list's current size as its order.
    rects.push_back({kSolidSide, kSolidSide, &solidX, &solidY, 0});
    for (BakedFace& face : faces)
        for (BakedGlyph& g : face.glyphs)
            if (g.field.width > 0 && g.field.height > 0)
                rects.push_back(
                    {g.field.width, g.field.height, &g.x, &g.y, static_cast<int>(rects.size())});
    // Each size has twice the area of the one before, so the first that fits is the smallest of
    // the list.
    static constexpr std::pair<int, int> kSizes[] = {{256, 256},   {512, 256},   {512, 512},
                                                     {1024, 512},  {1024, 1024}, {2048, 1024},
                                                     {2048, 2048}, {4096, 2048}, {4096, 4096}};
    bool packed = false;
    for (const auto& [w, h] : kSizes)
        if (w <= GlyphAtlas::kMaxSide && h <= GlyphAtlas::kMaxSide && Pack(rects, w, h)) {
            baked.width = w;
            baked.height = h;
            packed = true;
            break;
        }
    if (!packed) {
        error = "the glyphs do not fit in a " + std::to_string(GlyphAtlas::kMaxSide) +
                " pixel square atlas";
        return false;
    }

    const auto width = static_cast<std::size_t>(baked.width);
    // Zero is the lowest level, so gaps and unused space read as far outside a glyph.
    baked.pixels.assign(width * static_cast<std::size_t>(baked.height), 0);
    for (int y = 0; y < kSolidSide; ++y)
        std::fill_n(baked.pixels.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(solidY + y) * width +
                                                    static_cast<std::size_t>(solidX)),
                    kSolidSide, std::uint8_t{255});
    // Copied row by row, because a field's rows are as wide as its glyph and the atlas rows as
    // wide as the atlas. Glyphs without rows copy nothing.
    for (const BakedFace& face : faces)
        for (const BakedGlyph& g : face.glyphs)
            for (int y = 0; y < g.field.height; ++y)
                std::copy_n(g.field.pixels.begin() + static_cast<std::ptrdiff_t>(y) * g.field.width,
                            g.field.width,
                            baked.pixels.begin() + static_cast<std::ptrdiff_t>(
                                                       static_cast<std::size_t>(g.y + y) * width +
                                                       static_cast<std::size_t>(g.x)));

    baked.png = font_png::EncodeGrey(baked.pixels, baked.width, baked.height);
    // An empty result is how a failed encoding is noticed.
    if (baked.png.empty()) {
        error = "the atlas could not be encoded as PNG";
        return false;
    }

    std::string& json = baked.json;
    json = "{\n";
    json += "  \"format\": 1,\n";
    json += "  \"em\": " + std::to_string(settings.emPixels) +
            ", \"spread\": " + std::to_string(settings.padding) +
            ", \"onEdge\": " + std::to_string(settings.onEdge) + ",\n";
    json += "  \"width\": " + std::to_string(baked.width) +
            ", \"height\": " + std::to_string(baked.height) + ",\n";
    json += "  \"ascender\": " + Number(ascender) + ", \"descender\": " + Number(descender) +
            ", \"lineHeight\": " + Number(lineHeight) + ",\n";
    json += "  \"solid\": [" + std::to_string(solidX) + ", " + std::to_string(solidY) + ", " +
            std::to_string(kSolidSide) + ", " + std::to_string(kSolidSide) + "],\n";
    json += "  \"glyphFields\": [\"codePoint\", \"x\", \"y\", \"w\", \"h\", \"left\", \"top\", "
            "\"advance\"],\n";
    json += "  \"kerningFields\": [\"left\", \"right\", \"amount\"],\n";
    json += "  \"faces\": {\n";
    WriteFace(json, faces[0], false);
    WriteFace(json, faces[1], true);
    json += "  }\n}\n";

    for (const BakedFace& face : faces) {
        baked.glyphCount += face.glyphs.size();
        baked.kerningPairCount += face.kerning.size();
    }
    out = std::move(baked);
    return true;
}

} // namespace engine

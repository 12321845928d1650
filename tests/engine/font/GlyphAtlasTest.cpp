/*
 * Tests GlyphAtlas on two fonts, the atlas kept in the content folder and the one built into the
 * program. The first tests check the glyphs, measures and character coverage of both. The later
 * ones damage the kept atlas, first in memory through FromMemory and then as files through Load
 * and LoadOrBuiltIn, and check that each fault is refused with its reason or replaced by the
 * built-in font with one warning. The file tests point the static content root at a temporary
 * folder and need it set back when they are done.
 */
#include "engine/font/GlyphAtlas.h"
#include "engine/font/FontBaker.h"
#include "engine/font/TextLayout.h"
#include "engine/font/Utf8.h"
#include "engine/resources/Resources.h"
#include "tests/engine/font/CommittedAtlas.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;
using testing::CommittedAtlas;

// Converting char to uint8_t wraps modulo 256, so bytes above 127 keep their bit pattern even
// where char is signed.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    const std::string text = testing::ReadText(file);
    return {text.begin(), text.end()};
}

// The atlas in the source tree is only read; the tests do their damage to parsed data or to copies
// in temporary folders.
const std::filesystem::path kFonts = std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Fonts";

// The right and bottom edges are exclusive, so rectangles that merely touch don't overlap and the
// last column is x1 - 1.
struct TexelRect {
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

// Turns the glyph's 0..1 coordinates back into whole texels. It rounds because the products carry
// float error: a cut-off 11.9999 would give 11 where 12 is meant.
TexelRect Texels(const GlyphAtlas& atlas, const Glyph& g) {
    const auto w = static_cast<float>(atlas.Width()), h = static_cast<float>(atlas.Height());
    return {static_cast<int>(std::lround(g.atlasMin.x * w)),
            static_cast<int>(std::lround(g.atlasMin.y * h)),
            static_cast<int>(std::lround(g.atlasMax.x * w)),
            static_cast<int>(std::lround(g.atlasMax.y * h))};
}

// One byte per texel, row after row. There is no range check, so callers have to stay inside the
// image.
std::uint8_t Texel(const GlyphAtlas& atlas, int x, int y) {
    return atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)];
}

// The kept atlas and the built-in one, for the checks both must pass.
struct NamedAtlas {
    // Holds a reference and owns nothing: both atlases must outlive the list.
    const char* name;
    const GlyphAtlas& atlas;
};
// Dereferencing the returned pointer is fine after it goes away, because the built-in atlas is
// made once and kept.
std::vector<NamedAtlas> BothAtlases() {
    return {{"committed", CommittedAtlas()}, {"built-in", *GlyphAtlas::BuiltIn()}};
}

// Checks the atlas's measures, then each printable character of both faces, and last that no two
// glyph rectangles overlap. It returns void because the ASSERT macros leave with a plain return;
// callers go on after it.
void ExpectEveryPrintableAsciiGlyphWhole(const GlyphAtlas& atlas) {
    const int w = atlas.Width(), h = atlas.Height();
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
    // 992. Zero would pass that test too, hence the check for a positive size.
    EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0) << w << " x " << h;
    // The texel reads below rely on this size, so a mismatch ends the check here.
    ASSERT_EQ(atlas.Pixels().size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    EXPECT_GT(atlas.Ascender(), 0);
    EXPECT_LT(atlas.Descender(), 0);
    // The descender is negative, so the difference is the full height of a line; lines set closer
    // than that would run into each other.
    EXPECT_GE(atlas.LineHeight(), atlas.Ascender() - atlas.Descender() - 1e-4f);
    EXPECT_GT(atlas.SpreadEm(), 0);
    // The edge is stored as a fraction and the texels as bytes: 0.5 would become 128.
    const auto edge = static_cast<int>(std::lround(atlas.EdgeValue() * 255));

    // Both faces go into one list, since they share one image and must not overlap each other
    // either.
    std::vector<TexelRect> inked;
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        for (char32_t c = 32; c <= 126; ++c) {
            SCOPED_TRACE(::testing::Message()
                         << "face " << static_cast<int>(face) << " char " << static_cast<char>(c));
            ASSERT_TRUE(atlas.Contains(face, c));
            const Glyph& g = atlas.Find(face, c);
            EXPECT_GT(g.advance, 0);
            // A space moves the pen but has no ink, so it has no rectangle to check.
            if (c == U' ') {
                EXPECT_EQ(g.size, Vec2{});
                continue;
            }
            ASSERT_GT(g.size.x, 0);
            ASSERT_GT(g.size.y, 0);
            const TexelRect r = Texels(atlas, g);
            // Asserted before the loops, which would otherwise read outside the pixels.
            ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h && r.x0 < r.x1 &&
                        r.y0 < r.y1);
            // The outline lies inside its rectangle (the border is outside the glyph) and the
            // rectangle holds ink: a clipped or misplaced rectangle fails one or the other.
            int inside = 0;
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) {
                    // Values above the edge are inside the outline. A texel on the rectangle's rim
                    // that reaches the edge would mean the outline goes on past it and is cut off.
                    const int v = Texel(atlas, x, y);
                    inside += v > edge;
                    if (x == r.x0 || y == r.y0 || x == r.x1 - 1 || y == r.y1 - 1) {
                        ASSERT_LT(v, edge) << "at " << x << ", " << y;
                    }
                }
            EXPECT_GT(inside, 0);
            inked.push_back(r);
        }
    }
    // Compares each pair once. There are 94 inked characters in each of two faces, so 188
    // rectangles and 17,578 pairs.
    for (std::size_t i = 0; i < inked.size(); ++i)
        for (std::size_t j = i + 1; j < inked.size(); ++j) {
            const TexelRect& a = inked[i];
            const TexelRect& b = inked[j];
            // Two rectangles overlap only if they do so on both axes. With exclusive ends, one
            // that ends at 10 and one that starts at 10 pass.
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                << "glyph rectangles " << i << " and " << j << " overlap";
        }
}

TEST(GlyphAtlasTest, BothAtlasesHoldEveryPrintableAsciiGlyphWhole) {
    for (const NamedAtlas& a : BothAtlases()) {
        SCOPED_TRACE(a.name);
        ExpectEveryPrintableAsciiGlyphWhole(a.atlas);
    }
}

TEST(GlyphAtlasTest, LookupsFallBackKernAndTellTheFacesApart) {
    const GlyphAtlas& atlas = CommittedAtlas();
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        const Glyph& fallback = atlas.Find(face, GlyphAtlas::kFallback);
        // Characters outside the baked set: an accented letter, a Chinese one, the code right
        // after the last printable ASCII one, zero and the highest code point there is.
        for (char32_t missing : {U'\u00E9', U'\u4E2D', U'\x7F', U'\0', char32_t{0x10FFFF}}) {
            EXPECT_FALSE(atlas.Contains(face, missing));
            // Compares addresses: a miss returns the fallback's own entry, not a copy or an empty
            // glyph.
            EXPECT_EQ(&atlas.Find(face, missing), &fallback);
        }
    }
    EXPECT_LT(atlas.Kerning(FontFace::Regular, U'A', U'V'), 0);
    EXPECT_LT(atlas.Kerning(FontFace::Bold, U'A', U'V'), 0);
    // A pair without an entry kerns by 0, and so does a pair with a character the atlas lacks.
    EXPECT_EQ(atlas.Kerning(FontFace::Regular, U'H', U'H'), 0);
    EXPECT_EQ(atlas.Kerning(FontFace::Regular, U'A', U'\u4E2D'), 0);
    // Bold is wider and sits elsewhere in the atlas.
    const Glyph& regular = atlas.Find(FontFace::Regular, U'W');
    const Glyph& bold = atlas.Find(FontFace::Bold, U'W');
    EXPECT_GT(bold.advance, regular.advance);
    EXPECT_NE(bold.atlasMin, regular.atlasMin);
}

TEST(GlyphAtlasTest, SolidTexelAndItsFilteredNeighboursAreInsideTheField) {
    for (const auto& [name, atlas] : BothAtlases()) {
        SCOPED_TRACE(name);
        const Vec2 uv = atlas.SolidUv();
        // Turns the point into texel units; the loops then sample a 3 x 3 grid around it. The
        // casts cut off the fraction, so around 3.0 the columns read are 1, 3 and 4.
        const float fx = uv.x * static_cast<float>(atlas.Width());
        const float fy = uv.y * static_cast<float>(atlas.Height());
        const auto edge = static_cast<int>(std::lround(atlas.EdgeValue() * 255));
        // Bilinear filtering reads the texels within half a texel (and a mip level's worth).
        for (float dy : {-1.5f, 0.f, 1.5f})
            for (float dx : {-1.5f, 0.f, 1.5f})
                EXPECT_GT(Texel(atlas, static_cast<int>(fx + dx), static_cast<int>(fy + dy)), edge);
    }
}

// Texts are laid out for the kept atlas (buttons, lines, label boxes): drawn in the built-in
// font they must still fit, so its measures stay close; numbers keep their width as they count.
TEST(GlyphAtlasTest, TheBuiltInFontMeasuresLikeTheKeptOneAndFallsBack) {
    const GlyphAtlas& kept = CommittedAtlas();
    const GlyphAtlas& builtIn = *GlyphAtlas::BuiltIn();
    EXPECT_EQ(GlyphAtlas::BuiltIn(), GlyphAtlas::BuiltIn()) << "made once and kept";
    EXPECT_NEAR(builtIn.LineHeight(), kept.LineHeight(), 0.05f);
    EXPECT_NEAR(builtIn.Ascender(), kept.Ascender(), 0.05f);
    EXPECT_NEAR(builtIn.Descender(), kept.Descender(), 0.05f);
    for (bool bold : {false, true})
        for (const char* text : {"Play", "Kingdom", "World: 12", "Sound on", "x2 x3 100 25",
                                 "Castles need more points than theirs,"}) {
            SCOPED_TRACE(text);
            // One run holds the whole text, so the two fonts are compared on the same single
            // piece.
            std::vector<TextRun> runs(1);
            runs[0].text = text;
            runs[0].bold = bold;
            const float ours = MeasureText(builtIn, runs, 1).x;
            const float theirs = MeasureText(kept, runs, 1).x;
            // Within 15 percent either way: a text 100 wide in the kept font must come out between
            // 85 and 115.
            EXPECT_GT(ours, theirs * 0.85f);
            EXPECT_LT(ours, theirs * 1.15f);
        }
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        const Glyph& fallback = builtIn.Find(face, GlyphAtlas::kFallback);
        EXPECT_EQ(&builtIn.Find(face, U'\u00E9'), &fallback);
        EXPECT_FALSE(builtIn.Contains(face, U'\x7F'));
        for (char32_t digit = U'1'; digit <= U'9'; ++digit)
            EXPECT_EQ(builtIn.Find(face, digit).advance, builtIn.Find(face, U'0').advance);
        // Takes its list from the baker's default settings, so a symbol added there must also
        // exist in the built-in font. The loop keeps the temporary settings object alive until it
        // ends.
        for (char32_t symbol : FontBakeSettings{}.extraCodePoints)
            EXPECT_TRUE(builtIn.Contains(face, symbol))
                << "U+" << std::hex << static_cast<std::uint32_t>(symbol);
    }
    EXPECT_GT(builtIn.Find(FontFace::Bold, U'W').advance,
              builtIn.Find(FontFace::Regular, U'W').advance);
    // The built-in font has no kerning even for A and V, which the kept atlas does pull together.
    EXPECT_EQ(builtIn.Kerning(FontFace::Regular, U'A', U'V'), 0);
}

// Every non-ASCII character in a string literal of the game's code or content must be baked,
// or it shows as '?'.
// The built-in font has them too: a game whose atlas is damaged shows the same texts.
TEST(GlyphAtlasTest, EveryCharacterOfTheGameTextsIsBaked) {
    const std::filesystem::path root = PB_SOURCE_DIR;
    std::vector<std::string> missing;
    // Walks the literal one code point at a time and notes each one that either face of either
    // atlas lacks. ASCII is left out here, as the test of printable glyphs covers it. The index
    // moves by the decoded length, so the walk relies on that being at least 1.
    auto check = [&](const std::filesystem::path& file, const std::string& literal) {
        for (std::size_t i = 0; i < literal.size();) {
            const Utf8Step step = DecodeUtf8(literal, i);
            for (const auto& [name, atlas] : BothAtlases())
                if (step.codePoint >= 0x80 && (!atlas.Contains(FontFace::Regular, step.codePoint) ||
                                               !atlas.Contains(FontFace::Bold, step.codePoint)))
                    missing.push_back(std::string(name) + " " + file.string() + ": U+" +
                                      std::to_string(step.codePoint));
            i += step.length;
        }
    };
    for (const char* folder : {"game", "content"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            // Only sources, headers and JSON can hold texts to draw; folders and binary content
            // are passed over.
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json"))
                continue;
            const std::string text = testing::ReadText(entry.path());
            // String literals only: comments (where "×" is fine) are passed over.
            const bool code = ext != ".json";
            // A small scanner: at each position it either jumps over a comment or character
            // literal, collects a string, or moves on by one. JSON has neither comments nor
            // character literals, so there only the double quotes count.
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (code && text.compare(i, 2, "//") == 0) {
                    // Jumps to the end of the line. A comment on the last line has no newline, and
                    // the scan must stop there: the loop's increment would wrap npos round to 0
                    // and start the file again.
                    i = text.find('\n', i);
                    if (i == std::string::npos)
                        break;
                } else if (code && text.compare(i, 2, "/*") == 0) {
                    // Searches from behind the opening two characters, so the star of the opening
                    // can't also serve as the closing one.
                    i = text.find("*/", i + 2);
                    if (i == std::string::npos)
                        break;
                    // Moves from the closing star to its slash; the loop's own increment then
                    // steps past that.
                    ++i;
                } else if (code && text[i] == '\'') {
                    // Skips a character literal, so that a quote inside one doesn't open a string.
                    // A backslash takes the next character with it, which keeps an escaped
                    // apostrophe from ending the literal early.
                    while (++i < text.size() && text[i] != '\'')
                        i += text[i] == '\\';
                } else if (text[i] == '"') {
                    std::string literal;
                    while (++i < text.size() && text[i] != '"') {
                        // An escape is dropped together with its character, so an escaped quote
                        // neither ends the string nor gets into the text to check.
                        if (text[i] == '\\')
                            ++i;
                        else
                            literal += text[i];
                    }
                    check(entry.path(), literal);
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "not in the atlas (add them to FontBakeSettings and run "
                                    "scripts/make-font, and draw them in BuiltInGlyphs.cpp): "
                                 << ::testing::PrintToString(missing);
}

// One way to spoil good metrics. The change is a std::function because some cases capture the good
// metrics or the glyph helper.
struct DamagedCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* message; // part of the expected error
};

TEST(GlyphAtlasTest, DamagedMetricsAreRefusedWithTheirReason) {
    const Json good = Json::parse(testing::ReadText(kFonts / "Text.json"));
    const std::vector<std::uint8_t> png = ReadBytes(kFonts / "Text.png");
    // The explicit reference return matters: without it the lambda would return a copy, and the
    // cases would change that instead of the metrics.
    auto glyphs = [](Json& j, const char* face) -> Json& { return j["faces"][face]["glyphs"]; };
    // The cases address a glyph entry by position: 0 is the code point, 1 the left edge, 4 the
    // height and 7 the advance. The right-edge case moves a glyph to two texels before the border,
    // so it relies on glyph 40 being wider than that. 0x110000 is one past the last Unicode code
    // point.
    const DamagedCase cases[] = {
        {"format", [](Json& j) { j["format"] = 2; }, "\"format\""},
        {"em", [](Json& j) { j.erase("em"); }, "\"em\""},
        {"size", [&](Json& j) { j["width"] = good["width"].get<int>() * 2; }, "but the image is"},
        {"line height", [](Json& j) { j["lineHeight"] = 0; }, "\"lineHeight\""},
        {"rect right", [&](Json& j) { glyphs(j, "regular")[40][1] = good["width"].get<int>() - 2; },
         "outside the atlas"},
        {"rect tall", [&](Json& j) { glyphs(j, "bold")[40][4] = 100000; }, "outside the atlas"},
        {"negative x", [&](Json& j) { glyphs(j, "regular")[40][1] = -1; }, "outside the atlas"},
        {"short entry", [&](Json& j) { glyphs(j, "regular")[3].erase(7); }, "is not [codePoint"},
        {"text number", [&](Json& j) { glyphs(j, "regular")[3][7] = "9"; }, "is not [codePoint"},
        {"huge advance", [&](Json& j) { glyphs(j, "regular")[3][7] = 1e30; }, "is not [codePoint"},
        {"code point", [&](Json& j) { glyphs(j, "regular")[3][0] = 0x110000; },
         "is not [codePoint"},
        {"duplicate", [&](Json& j) { glyphs(j, "regular").push_back(glyphs(j, "regular")[20]); },
         "twice"},
        {"no fallback",
         [&](Json& j) {
             // Finds the question mark by its code point, not by a fixed index, so the case
             // survives changes to the order of the list.
             Json& list = glyphs(j, "bold");
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (list[i][0] == static_cast<int>(U'?'))
                     list.erase(i);
         },
         "no fallback glyph"},
        {"too many",
         [&](Json& j) {
             Json& list = glyphs(j, "regular");
             // A copy, because push_back may move the list's elements. Each added entry repeats
             // this valid glyph under a new code point, so it trips neither the check of entries
             // nor the one for duplicates. The loop ends with exactly one glyph more than allowed.
             const Json first = list[0];
             for (int cp = 0x1000; list.size() <= GlyphAtlas::kMaxGlyphs; ++cp) {
                 Json copy = first;
                 copy[0] = cp;
                 list.push_back(copy);
             }
         },
         "too many glyphs"},
        {"no bold", [](Json& j) { j["faces"].erase("bold"); }, "face \"bold\" has no glyph list"},
        {"no faces", [](Json& j) { j.erase("faces"); }, "\"faces\""},
        {"kerning",
         [](Json& j) {
             j["faces"]["regular"]["kerning"][0] = {"A", "V", 1};
         },
         "kerning pair"},
        {"kerning twice",
         [](Json& j) {
             Json& list = j["faces"]["bold"]["kerning"];
             list.push_back(list[0]);
         },
         "kerning pair twice"},
        {"solid outside",
         [](Json& j) {
             j["solid"] = {1020, 0, 6, 6};
         },
         "\"solid\""},
        {"solid empty",
         [&](Json& j) {
             // Ends exactly at the image's lower border, so it is inside the atlas and must be
             // refused for its texels. The case before it fails on its position instead.
             j["solid"] = {0, good["height"].get<int>() - 6, 6, 6};
         },
         "not inside the field"},
        {"array", [](Json& j) { j = Json::array(); }, "not a JSON object"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the good metrics, so the damage doesn't add up.
        Json damaged = good;
        c.change(damaged);
        std::string error;
        EXPECT_EQ(GlyphAtlas::FromMemory(damaged.dump(), png, "Fonts/Text", error), nullptr);
        // The message starts with the atlas's name and the half at fault, metrics as opposed to
        // the image.
        EXPECT_NE(error.find("font atlas Fonts/Text: metrics: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    const std::string text = good.dump();
    std::string error;
    // Half of the text lacks at least the closing brace, so it can't parse.
    EXPECT_EQ(GlyphAtlas::FromMemory(text.substr(0, text.size() / 2), png, "F", error), nullptr);
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    // The unchanged file still loads, so the cases above fail for their change alone.
    EXPECT_NE(GlyphAtlas::FromMemory(text, png, "F", error), nullptr) << error;
}

// A grey 8-bit PNG with its pixels in a stored (uncompressed) deflate block; the decoder reads
// no checksums, so they are left zero.
std::vector<std::uint8_t> TinyPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores its numbers with the high byte first: 4 becomes 0, 0, 0, 4.
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> s));
    };
    // A chunk is the length of its data, a type of four letters, the data and a checksum. The
    // length counts the data alone.
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(static_cast<std::uint32_t>(data.size()));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        be32(0);
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            header.push_back(static_cast<std::uint8_t>(v >> s));
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey
    chunk("IHDR", header);
    // Only small images get pixel data. For 5000 x 5000 the header stands alone, so a decoder has
    // to refuse it by the declared size, before it looks for pixels.
    if (width * height <= 64) {
        std::vector<std::uint8_t> raw;
        // Each row is led by a filter byte, so a 4 x 4 image gives 4 x (1 + 4) = 20 raw bytes.
        for (std::uint32_t y = 0; y < height; ++y) {
            raw.push_back(0); // no filter
            raw.insert(raw.end(), width, 200);
        }
        const auto n = static_cast<std::uint16_t>(raw.size());
        // A two-byte zlib header, a byte that marks a single and final stored block, then the
        // block's length and its complement, low bytes first. For 20 bytes these are 14 00 EB FF
        // in hex.
        std::vector<std::uint8_t> z = {0x78,
                                       0x01,
                                       0x01,
                                       static_cast<std::uint8_t>(n),
                                       static_cast<std::uint8_t>(n >> 8),
                                       static_cast<std::uint8_t>(~n),
                                       static_cast<std::uint8_t>(~n >> 8)};
        z.insert(z.end(), raw.begin(), raw.end());
        // The zlib stream ends with an Adler-32 sum of the raw bytes, high byte first. Unlike the
        // chunks' checksums, this one is worked out.
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t v : raw) {
            a = (a + v) % 65521;
            b = (b + a) % 65521;
        }
        for (std::uint32_t v : {b >> 8, b, a >> 8, a})
            z.push_back(static_cast<std::uint8_t>(v));
        chunk("IDAT", z);
    }
    chunk("IEND", {});
    return out;
}

TEST(GlyphAtlasTest, DamagedImagesAreRefusedWithTheirReason) {
    const std::string json = testing::ReadText(kFonts / "Text.json");
    const std::vector<std::uint8_t> good = ReadBytes(kFonts / "Text.png");
    // The first third still holds the signature and the header, so the fault shows only once the
    // pixels are decoded.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 3);
    std::vector<std::uint8_t> corrupt = good;
    // Starts behind the signature and header, which end at byte 33, so the file still counts as a
    // PNG. The formula changes each byte it touches: no value maps to itself modulo 256.
    for (std::size_t i = 200; i < corrupt.size(); i += 7)
        corrupt[i] = static_cast<std::uint8_t>(corrupt[i] * 31 + 17);
    const struct {
        const char* name;
        std::vector<std::uint8_t> png;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a PNG"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a readable PNG"},
        {"truncated", truncated, "damaged PNG"},
        {"corrupt", corrupt, "damaged PNG"},
        {"huge", TinyPng(5000, 5000), "beyond 4096"},
        {"other size", TinyPng(4, 4), "but the image is 4 x 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(GlyphAtlas::FromMemory(json, c.png, "Fonts/Text", error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(GlyphAtlasTest, MissingFilesAndBadPathsAreReported) {
    testing::TempFolder content;
    std::filesystem::create_directories(content / "Fonts");
    // The root is static and shared with other tests. The checks in this test are all EXPECTs, so
    // a failure still reaches the line that sets it back.
    const std::filesystem::path previous = Resources::ContentRoot();
    Resources::SetContentRoot(content.path());
    // The two bad paths have both files in place, so only the path can be the reason. The last
    // case has no message and must load, which shows that the copied files themselves are good.
    const struct {
        const char* base;
        bool json, png;
        const char* message;
    } cases[] = {
        {"Fonts/Text", false, false, "Text.json is missing"},
        {"Fonts/Text", true, false, "Text.png is missing"},
        {"Fonts/Text", false, true, "Text.json is missing"},
        {"../Fonts/Text", true, true, "not a resource path"},
        {"", true, true, "not a resource path"},
        {"Fonts/Text", true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "both present");
        // Removing a file that isn't there is no error, so each case can clear both names and then
        // copy just the ones it wants.
        std::error_code ec;
        std::filesystem::remove(content / "Fonts/Text.json", ec);
        std::filesystem::remove(content / "Fonts/Text.png", ec);
        if (c.json)
            std::filesystem::copy_file(kFonts / "Text.json", content / "Fonts/Text.json");
        if (c.png)
            std::filesystem::copy_file(kFonts / "Text.png", content / "Fonts/Text.png");
        std::string error;
        const auto atlas = GlyphAtlas::Load(c.base, error);
        if (!c.message) {
            EXPECT_NE(atlas, nullptr) << error;
            continue;
        }
        EXPECT_EQ(atlas, nullptr);
        // rfind with position 0 looks only at the start of the text, so this tests for a prefix.
        EXPECT_EQ(error.rfind("font atlas ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Resources::SetContentRoot(previous);
}

// Whatever happened to the atlas files, the game gets a font to draw with and the log says once
// which file and why. A FIFO or a device at a name is refused at once, never waited on.
TEST(GlyphAtlasTest, DamagedAtlasFilesFallBackToTheBuiltInFontWithOneWarning) {
    testing::TempFolder content;
    const std::filesystem::path fonts = content / "Fonts";
    const std::filesystem::path json = fonts / "Text.json", png = fonts / "Text.png";
    const std::string goodJson = testing::ReadText(kFonts / "Text.json");
    const std::string goodPng = testing::ReadText(kFonts / "Text.png");
    Json outOfBounds = Json::parse(goodJson);
    // Beyond the right border of any atlas that loads, as images stop at 4096.
    outOfBounds["faces"]["regular"]["glyphs"][40][1] = 5000;
    const std::vector<std::uint8_t> small = TinyPng(4, 4);
    // Each damage is done to a whole, freshly written pair. The file named is the one the loader
    // blames, which need not be the one changed: a valid image of another size is reported against
    // the metrics, whose width and height it contradicts.
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* file;    // the file the warning names
        const char* message; // part of the reason
    } cases[] = {
        {"no image", [&] { std::filesystem::remove(png); }, "Text.png", "is missing"},
        {"no metrics", [&] { std::filesystem::remove(json); }, "Text.json", "is missing"},
        {"truncated image", [&] { testing::WriteText(png, goodPng.substr(0, goodPng.size() / 3)); },
         "Text.png", "damaged PNG"},
        {"empty image", [&] { testing::WriteText(png, ""); }, "Text.png", "not a PNG"},
        {"image of another size",
         [&] { testing::WriteText(png, std::string(small.begin(), small.end())); }, "Text.json",
         "but the image is 4 x 4"},
        {"garbage metrics", [&] { testing::WriteText(json, "{\"format\": 1, ]]"); }, "Text.json",
         "not valid JSON"},
        {"metrics out of bounds", [&] { testing::WriteText(json, outOfBounds.dump()); },
         "Text.json", "outside the atlas"},
        {"image over the limit", [&] { std::filesystem::resize_file(png, 64u << 20); }, "Text.png",
         "too large"},
        {"folder at the metrics",
         [&] {
             std::filesystem::remove(json);
             std::filesystem::create_directory(json);
         },
         "Text.json", "not a regular file (a folder)"},
        {"FIFO at the image",
         [&] {
             // The image has to go first, since mkfifo fails on a name that is taken.
             std::filesystem::remove(png);
             ASSERT_EQ(::mkfifo(png.c_str(), 0600), 0);
         },
         "Text.png", "not a regular file (a FIFO)"},
    };
    const std::filesystem::path previous = Resources::ContentRoot();
    Resources::SetContentRoot(content.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder completely, because the case before may have left a folder, a FIFO or
        // a huge file at one of the names, and writing over that would fail or block.
        std::filesystem::remove_all(fonts);
        std::filesystem::create_directories(fonts);
        testing::WriteText(json, goodJson);
        testing::WriteText(png, goodPng);
        c.damage();
        // Made after the damage and right before the load, so the messages counted are the
        // loader's.
        testing::LogCapture log;
        const auto atlas = GlyphAtlas::LoadOrBuiltIn("Fonts/Text");
        // The very same shared object, not an equal copy.
        EXPECT_EQ(atlas, GlyphAtlas::BuiltIn());
        const std::vector<std::string> warnings = log.Messages();
        // Asserted, because the first message is read right after it.
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_EQ(log.Lines()[0].type, LogType::Warning);
        const std::string& warning = warnings[0];
        EXPECT_EQ(warning.rfind("Font: font atlas Fonts/Text: ", 0), 0u) << warning;
        // The full path must be in the warning, so whoever reads the log can tell which of the two
        // files to look at.
        EXPECT_NE(warning.find((fonts / c.file).string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.message), std::string::npos) << warning;
        EXPECT_NE(warning.find("texts are drawn in the built-in font"), std::string::npos);
    }
    // The files whole again: the kept atlas, and nothing said.
    std::filesystem::remove_all(fonts);
    std::filesystem::create_directories(fonts);
    testing::WriteText(json, goodJson);
    testing::WriteText(png, goodPng);
    testing::LogCapture log;
    const auto atlas = GlyphAtlas::LoadOrBuiltIn("Fonts/Text");
    ASSERT_NE(atlas, nullptr);
    // LoadOrBuiltIn gives a font in either case, so a non-null result proves little; it must also
    // differ from the built-in one.
    EXPECT_NE(atlas, GlyphAtlas::BuiltIn());
    EXPECT_EQ(atlas->Width(), CommittedAtlas().Width());
    EXPECT_TRUE(log.Messages().empty()) << ::testing::PrintToString(log.Messages());
    Resources::SetContentRoot(previous);
}

} // namespace
} // namespace engine

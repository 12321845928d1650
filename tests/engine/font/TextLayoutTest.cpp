/*
 * Checks text layout, and the UTF-8 decoding beneath it, against values worked out from the
 * committed atlas's own metrics instead of fixed coordinates. Typically a string becomes a list of
 * runs, a helper lays it out into a fresh quad list, and the test steps back from a quad's corner
 * to the pen position that placed it. Expected positions are then sums of advances, kerning and
 * line heights, all scaled by the text size, with y growing upwards. Tests that depend on what the
 * output vector held before call the layout directly, and the decoder is also tested on its own.
 */
#include "engine/font/TextLayout.h"
#include "engine/font/Utf8.h"
#include "engine/ui/RichText.h"
#include "tests/engine/font/CommittedAtlas.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::CommittedAtlas;
using Align = Text::Alignment;

// Absolute tolerance in layout units, needed because expected positions repeat the layout's float
// arithmetic in a different order.
constexpr float kEps = 1e-3f;

// Only the text is set, so the run keeps its default style and takes its size from the layout
// call.
std::vector<TextRun> Plain(std::string text) {
    TextRun run;
    run.text = std::move(text);
    return {run};
}

// Starts from an empty vector because LayOutText appends, so quad 0 is the first drawn glyph of
// this text.
std::vector<GlyphQuad> Lay(const std::vector<TextRun>& runs, float size, Align align, TextBox box,
                           bool wrap, Vec2* block = nullptr) {
    std::vector<GlyphQuad> out;
    const Vec2 b = LayOutText(CommittedAtlas(), runs, size, align, box, wrap, out);
    if (block)
        *block = b;
    return out;
}

// Where the pen stood for a quad of glyph `c` (regular, upright) drawn at `size`.
Vec2 PenOf(const GlyphQuad& q, char32_t c, float size, FontFace face = FontFace::Regular) {
    const Glyph& g = CommittedAtlas().Find(face, c);
    // Undoes the placement min = pen + offset * size. Face and size must be those the glyph was
    // drawn with, including a run's own size tag, or the result is not the pen.
    return q.min - g.offset * size;
}

// The advance alone, without kerning; a caller comparing a kerned pair must add the kerning
// itself.
float AdvanceOf(char32_t c, float size) {
    return CommittedAtlas().Find(FontFace::Regular, c).advance * size;
}

TEST(TextLayoutTest, AlignsEachLineInTheBox) {
    const TextBox box{{100, -50}, {900, 350}};
    const float size = 60;
    const float width = MeasureText(CommittedAtlas(), Plain("HI"), size).x;
    ASSERT_NEAR(width, AdvanceOf(U'H', size) + AdvanceOf(U'I', size), kEps);
    // The box spans x from 100 to 900, so its centre is 500 and a centred line starts half its
    // width to the left of that.
    const struct {
        Align align;
        float start;
    } cases[] = {
        {Align::Left, 100},
        {Align::Center, 500 - width / 2},
        {Align::Right, 900 - width},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const auto quads = Lay(Plain("HI"), size, c.align, box, true);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(PenOf(quads[0], U'H', size).x, c.start, kEps);
        EXPECT_NEAR(PenOf(quads[1], U'I', size).x, c.start + AdvanceOf(U'H', size), kEps);
        EXPECT_FLOAT_EQ(PenOf(quads[0], U'H', size).y, PenOf(quads[1], U'I', size).y);
    }
}

TEST(TextLayoutTest, CentresTheBlockOfLinesVertically) {
    const GlyphAtlas& atlas = CommittedAtlas();
    const float size = 50;
    const float line = size * atlas.LineHeight();
    // The second box is a single point at (-3, 7). Text must still be centred on y = 7, spilling
    // equally above and below, though nothing fits.
    for (const TextBox box : {TextBox{{0, 0}, {800, 400}}, TextBox{{-3, 7}, {-3, 7}}}) {
        const float middle = (box.min.y + box.max.y) / 2;
        Vec2 one, two, three;
        // H reaches up and g hangs down, so this one line tests both the upper and lower limits of
        // the line box.
        const auto a = Lay(Plain("Hg"), size, Align::Left, box, false, &one);
        const auto b = Lay(Plain("H\nH"), size, Align::Left, box, false, &two);
        const auto c = Lay(Plain("H\nH\nH"), size, Align::Left, box, false, &three);
        EXPECT_NEAR(one.y, line, kEps);
        EXPECT_NEAR(two.y, 2 * line, kEps);
        EXPECT_NEAR(three.y, 3 * line, kEps);
        // The ink of a line lies within its line box, which is centred in the box.
        const float spread = atlas.SpreadEm() * size;
        for (const GlyphQuad& q : a) {
            EXPECT_GE(q.min.y + spread, middle - line / 2 - kEps);
            EXPECT_LE(q.max.y - spread, middle + line / 2 + kEps);
        }
        ASSERT_EQ(b.size(), 2u);
        ASSERT_EQ(c.size(), 3u);
        // The same glyph on both lines makes the difference of quad corners equal the distance
        // between baselines. The first line has the larger y.
        EXPECT_NEAR(b[0].min.y - b[1].min.y, line, kEps);
        // Two lines straddle the place where a single line would sit; with three, the middle one
        // lands exactly there.
        EXPECT_NEAR((b[0].min.y + b[1].min.y) / 2, a[0].min.y, kEps);
        EXPECT_NEAR(c[1].min.y, a[0].min.y, kEps);
        EXPECT_NEAR(PenOf(b[1], U'H', size).x, box.min.x, kEps);
    }
}

TEST(TextLayoutTest, NewlinesMakeLinesEvenEmptyOnes) {
    const float size = 40;
    const float line = size * CommittedAtlas().LineHeight();
    // A newline at the end still opens another line, so "a\n" is two lines high with one quad. A
    // carriage return before a newline adds neither a quad nor a line.
    const struct {
        const char* text;
        std::size_t quads;
        float lines;
    } cases[] = {
        {"ab\ncd", 4, 2}, {"a\n\nb", 2, 3}, {"a\n", 1, 2}, {"\n", 0, 2}, {"a\r\nb", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Vec2 block;
        const auto quads =
            Lay(Plain(c.text), size, Align::Left, {{0, 0}, {1000, 1000}}, true, &block);
        EXPECT_EQ(quads.size(), c.quads);
        EXPECT_NEAR(block.y, c.lines * line, kEps);
    }
    const auto quads = Lay(Plain("a\n\nb"), size, Align::Left, {{0, 0}, {1000, 1000}}, true);
    // The empty line between them takes a full line height, putting the baselines two lines apart.
    EXPECT_NEAR(PenOf(quads[0], U'a', size).y - PenOf(quads[1], U'b', size).y, 2 * line, kEps);
}

TEST(TextLayoutTest, WrapsAtSpacesOnlyWhenALineIsTooWide) {
    const float size = 40;
    const std::string text = "one two three four";
    const float full = MeasureText(CommittedAtlas(), Plain(text), size).x;
    const float oneTwo = MeasureText(CommittedAtlas(), Plain("one two"), size).x;
    const float line = size * CommittedAtlas().LineHeight();

    // Exactly wide enough for the whole line: no wrap.
    Vec2 block;
    Lay(Plain(text), size, Align::Left, {{0, 0}, {full, 500}}, true, &block);
    EXPECT_NEAR(block.y, line, kEps);
    EXPECT_NEAR(block.x, full, kEps);

    // Room for "one two" but not for "one two three": three lines, none wider than the box,
    // and every line starts at the box's edge (the spaces it broke at are not drawn).
    const TextBox box{{10, 0}, {10 + oneTwo + 1, 500}};
    // One unit of slack keeps rounding from pushing "two" off the first line. Spaces give no
    // quads, so the count is 3 + 3 + 5 + 4 = 15, with "three" starting at index 6 and "four" at
    // 11.
    const auto quads = Lay(Plain(text), size, Align::Left, box, true, &block);
    EXPECT_NEAR(block.y, 3 * line, kEps);
    EXPECT_LE(block.x, oneTwo + 1);
    ASSERT_EQ(quads.size(), 15u);
    EXPECT_NEAR(PenOf(quads[0], U'o', size).x, 10, kEps);
    EXPECT_NEAR(PenOf(quads[6], U't', size).x, 10, kEps);  // "three"
    EXPECT_NEAR(PenOf(quads[11], U'f', size).x, 10, kEps); // "four"
    EXPECT_NEAR(PenOf(quads[0], U'o', size).y - PenOf(quads[6], U't', size).y, line, kEps);
    EXPECT_NEAR(PenOf(quads[6], U't', size).y, PenOf(quads[11], U'f', size).y + line, kEps);
    // "two" stays on the first line
    EXPECT_NEAR(PenOf(quads[3], U't', size).y, PenOf(quads[0], U'o', size).y, kEps);

    // Right-aligned wrapped lines end at the box's right edge, trailing space or not.
    const auto right = Lay(Plain(text), size, Align::Right, box, true);
    ASSERT_EQ(right.size(), 15u);
    // Index 10 is the last letter of "three"; its pen plus its advance is where the line ends.
    EXPECT_NEAR(PenOf(right[10], U'e', size).x + AdvanceOf(U'e', size), box.max.x, kEps);

    // Without wrap, or with a word wider than the box, the line overflows.
    Lay(Plain(text), size, Align::Left, {{0, 0}, {50, 500}}, false, &block);
    EXPECT_NEAR(block.y, line, kEps);
    Lay(Plain("unbreakable"), size, Align::Left, {{0, 0}, {50, 500}}, true, &block);
    EXPECT_NEAR(block.y, line, kEps);
    // The box is narrower than even "a", yet the break comes only at the spaces, giving two lines.
    const auto spaced = Lay(Plain("a  b"), size, Align::Left, {{0, 0}, {1, 500}}, true, &block);
    EXPECT_NEAR(block.y, 2 * line, kEps);
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_NEAR(PenOf(spaced[1], U'b', size).x, 0, kEps); // both spaces are the break
}

TEST(TextLayoutTest, RunsPickFaceSizeColourAndSlant) {
    const GlyphAtlas& atlas = CommittedAtlas();
    // Five runs of one W each, so the quad index equals the run index.
    const auto runs = RichText::Parse("W<b>W</b><size=72>W</size><i>W</i><color=red>W</color>",
                                      Color{0, 0, 1, 1});
    Vec2 block;
    const auto quads = Lay(runs, 36, Align::Left, {{0, 0}, {2000, 400}}, true, &block);
    ASSERT_EQ(quads.size(), 5u);
    const Glyph& regular = atlas.Find(FontFace::Regular, U'W');
    const Glyph& bold = atlas.Find(FontFace::Bold, U'W');
    EXPECT_EQ(quads[0].uvMin, regular.atlasMin);
    EXPECT_EQ(quads[0].uvMax, regular.atlasMax);
    EXPECT_EQ(quads[1].uvMin, bold.atlasMin);
    EXPECT_EQ(quads[1].uvMax, bold.atlasMax);
    EXPECT_NEAR(quads[1].max.x - quads[1].min.x, bold.size.x * 36, kEps);
    // The size tag doubles the glyph; the tallest run sets the line's height.
    EXPECT_NEAR(quads[2].max.y - quads[2].min.y, 2 * (quads[0].max.y - quads[0].min.y), kEps);
    EXPECT_NEAR(block.y, 72 * atlas.LineHeight(), kEps);
    // Runs of different sizes on a line share one baseline, so the pen's y agrees although the
    // quads differ in height.
    EXPECT_NEAR(PenOf(quads[2], U'W', 72).y, PenOf(quads[0], U'W', 36).y, kEps);
    EXPECT_NEAR(MeasureText(atlas, Plain("AV"), 72).x, 2 * MeasureText(atlas, Plain("AV"), 36).x,
                kEps);
    // Italic leans about the baseline: the sheared edge meets the upright pen there.
    EXPECT_EQ(quads[0].italicShear, 0);
    EXPECT_EQ(quads[3].italicShear, kItalicShear);
    const float baseline = PenOf(quads[0], U'W', 36).y;
    // Shear shifts a point sideways in proportion to its height above the quad's bottom edge, so
    // this is the x of the slanted left edge at baseline height. Removing the glyph's offset gives
    // the italic pen, which must lie one advance before the next W.
    const float atBaseline = quads[3].min.x + kItalicShear * (baseline - quads[3].min.y);
    EXPECT_NEAR(atBaseline - regular.offset.x * 36,
                PenOf(quads[4], U'W', 36).x - AdvanceOf(U'W', 36), kEps);
    EXPECT_EQ(quads[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(quads[4].color.r, 1);
    EXPECT_EQ(quads[4].color.b, 0);
}

TEST(TextLayoutTest, KerningTightensPairsOfOneStyle) {
    const GlyphAtlas& atlas = CommittedAtlas();
    const float size = 100;
    const float kern = atlas.Kerning(FontFace::Regular, U'A', U'V');
    // The pair must really be kerned in this atlas; with zero kerning the checks below could not
    // tell kerned text from unkerned.
    ASSERT_LT(kern, 0);
    const float av = MeasureText(atlas, Plain("AV"), size).x;
    EXPECT_NEAR(av, AdvanceOf(U'A', size) + AdvanceOf(U'V', size) + kern * size, kEps);
    const auto quads = Lay(Plain("AV"), size, Align::Left, {{0, 0}, {0, 0}}, false);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(PenOf(quads[1], U'V', size).x - PenOf(quads[0], U'A', size).x,
                AdvanceOf(U'A', size) + kern * size, kEps);
    // A change of face between the two is no pair.
    auto runs = RichText::Parse("A<b>V</b>");
    const float split = MeasureText(atlas, runs, size).x;
    // The expected width is the regular A plus the bold V with no kerning term.
    EXPECT_NEAR(split, AdvanceOf(U'A', size) + atlas.Find(FontFace::Bold, U'V').advance * size,
                kEps);
}

TEST(TextLayoutTest, BadUtf8AndUnknownCharactersShowTheFallback) {
    const GlyphAtlas& atlas = CommittedAtlas();
    const Glyph& fallback = atlas.Find(FontFace::Regular, U'?');
    // Each byte of a malformed sequence counts separately, so a surrogate's three bytes give three
    // fallbacks, while a well-formed character absent from the atlas gives one. The "a\xFF"
    // literal is split because a following b would be read as another hex digit.
    const struct {
        const char* name;
        std::string text;
        std::size_t fallbacks;
    } cases[] = {
        {"stray byte",
         "a\xFF"
         "b",
         1},
        {"lone continuation", "\x80", 1},
        {"truncated", "\xE2\x80", 2},
        {"overlong", "\xC0\xAF", 2},
        {"surrogate", "\xED\xA0\x80", 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"unknown character", "\xC3\xA9", 1},
        {"emoji", "\xF0\x9F\x98\x80", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quads = Lay(Plain(c.text), 40, Align::Left, {{0, 0}, {1000, 100}}, true);
        std::size_t found = 0;
        for (const GlyphQuad& q : quads)
            found += q.uvMin == fallback.atlasMin;
        EXPECT_EQ(found, c.fallbacks);
        // Only the stray byte case contains real letters, and both a and b must survive around the
        // bad byte; the others may draw nothing but fallbacks.
        EXPECT_EQ(quads.size() - found, c.text.find('a') == std::string::npos ? 0u : 2u);
    }
}

TEST(TextLayoutTest, Utf8DecodingAcceptsWellFormedSequencesOnly) {
    // A rejected sequence reports length 1, so a caller can resume at the very next byte. The
    // limits are tested from both sides: F4 8F BF BF is U+10FFFF, the last code point, and F4 90
    // 80 80 is one past it.
    const struct {
        std::string bytes;
        char32_t codePoint;
        std::size_t length;
        bool valid;
    } cases[] = {
        {"A", U'A', 1, true},
        {"\xC3\x97", U'\u00D7', 2, true},
        {"\xE2\x80\xA6", U'\u2026', 3, true},
        {"\xF0\x9F\x98\x80", char32_t{0x1F600}, 4, true},
        {"\xF4\x8F\xBF\xBF", char32_t{0x10FFFF}, 4, true},
        {"\xC1\xBF", 0, 1, false},         // overlong
        {"\xE0\x9F\xBF", 0, 1, false},     // overlong
        {"\xF0\x8F\xBF\xBF", 0, 1, false}, // overlong
        {"\xED\xBF\xBF", 0, 1, false},     // surrogate
        {"\xF4\x90\x80\x80", 0, 1, false}, // beyond U+10FFFF
        {"\xC3", 0, 1, false},             // truncated
        {"\xE2\x80"
         "A",
         0, 1, false}, // a continuation missing
        {"\xFE", 0, 1, false},
    };
    for (const auto& c : cases) {
        // The bytes are not all printable, so they are escaped for the failure message.
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const Utf8Step step = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(step.valid, c.valid);
        EXPECT_EQ(step.length, c.length);
        if (c.valid) {
            EXPECT_EQ(static_cast<std::uint32_t>(step.codePoint),
                      static_cast<std::uint32_t>(c.codePoint));
        }
    }
}

TEST(TextLayoutTest, AppendsWithoutClearingAndSkipsSpacesAndUnsizedRuns) {
    const GlyphAtlas& atlas = CommittedAtlas();
    // Three quads already present plus a and b make five; the spaces and the tab add none.
    std::vector<GlyphQuad> out(3);
    LayOutText(atlas, Plain(" a b \t"), 40, Align::Center, {{0, 0}, {100, 100}}, true, out);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].max, Vec2{}); // the caller's quads are untouched

    // NaN needs its own case because it compares false with everything, so a test such as size <=
    // 0 would let it through.
    for (float size : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()}) {
        out.clear();
        const Vec2 block = LayOutText(atlas, Plain("abc"), size, Align::Left, {}, false, out);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(block, Vec2{});
    }
    out.clear();
    EXPECT_EQ(LayOutText(atlas, {}, 40, Align::Left, {}, true, out), Vec2{});
    // A run with empty text has no height at all, unlike a lone newline, which makes two lines.
    EXPECT_EQ(LayOutText(atlas, Plain(""), 40, Align::Left, {}, true, out), Vec2{});
    EXPECT_TRUE(out.empty());
    // A sized run in an unsized text still shows.
    auto runs = RichText::Parse("a<size=50>b</size>");
    // The a inherits size 0 and is skipped, while b carries its own size of 50, leaving one quad.
    LayOutText(atlas, runs, 0, Align::Left, {}, true, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST(TextLayoutTest, ReusingTheOutputAllocatesNothing) {
    const GlyphAtlas& atlas = CommittedAtlas();
    // Parsed before the allocation window opens, so the strings and runs built here are not
    // counted.
    const auto runs = RichText::Parse(
        "Level <b>12</b> complete!\n<color=yellow>x3</color> <i>bonus</i> <size=80>1000</size>");
    std::vector<GlyphQuad> out;
    // The warm-up passes let the vector reach its needed capacity, which clear() then keeps for
    // the measured loop.
    for (int warm = 0; warm < 2; ++warm) {
        out.clear();
        LayOutText(atlas, runs, 48, Align::Center, {{0, 0}, {300, 400}}, true, out);
    }
    const std::size_t count = out.size();
    testing::AllocationWindow window;
    for (int i = 0; i < 100; ++i) {
        out.clear();
        LayOutText(atlas, runs, 48, Align::Center, {{0, 0}, {300, 400}}, true, out);
        MeasureText(atlas, runs, 48);
    }
    // The window is closed before the results are compared, and the loop above holds no
    // assertions, so only layout and measuring are counted.
    EXPECT_EQ(window.Close(), 0);
    EXPECT_EQ(out.size(), count);
}

} // namespace
} // namespace engine

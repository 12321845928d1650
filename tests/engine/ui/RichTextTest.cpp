/*
 * Checks how tagged text becomes styled runs, and how Text exposes them. Parse gives runs with
 * their colour, weight and size, while Strip gives only the visible characters; the odd inputs are
 * sent through both, which must agree. Anything that is not a valid tag, or closes a tag that
 * isn't the innermost open one, stays in the text as written. The last test drives the same
 * parsing through a Text component, whose colour and rich text flag can change between reads.
 */
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {

// The size is left out when it is 0, the value a run has outside any size tag.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "\"" << r.text << "\" rgba(" << r.color.r << ", " << r.color.g << ", " << r.color.b
        << ", " << r.color.a << ")" << (r.bold ? " bold" : "") << (r.italic ? " italic" : "")
        << (r.size > 0 ? " size " + std::to_string(r.size) : "");
}

namespace {

using testing::PrintTo; // cases print by name

using ::testing::ElementsAre;

const Color kWhite = Color::White();
const Color kRed = Color::Red();

TextRun Styled(std::string text, Color color = kWhite, bool bold = false, bool italic = false,
               float size = 0) {
    return {std::move(text), color, bold, italic, size};
}

TEST(RichTextTest, TagsSplitTheTextIntoStyledRuns) {
    // The hex alpha 80 is 128, so it becomes 128 / 255. The colour carries on into the bold run,
    // because each kind of style is kept separately.
    EXPECT_THAT(RichText::Parse("a<color=#FF000080>b<b>c</b></color><i>d</i>"),
                ElementsAre(Styled("a"), Styled("b", {1, 0, 0, 128.0f / 255.0f}),
                            Styled("c", {1, 0, 0, 128.0f / 255.0f}, true),
                            Styled("d", kWhite, false, true)));
    // The inner size replaces the outer one and does not multiply it; after both closing tags the
    // size is back to 0.
    EXPECT_THAT(RichText::Parse("<size=48>big<size=12.5>tiny</size></size>plain"),
                ElementsAre(Styled("big", kWhite, false, false, 48),
                            Styled("tiny", kWhite, false, false, 12.5f), Styled("plain")));
}

TEST(RichTextTest, ColoursNestAndRestoreTheOuterOne) {
    EXPECT_THAT(
        RichText::Parse("<color=red>r<color=#0000ff>b</color>r</color>w"),
        ElementsAre(Styled("r", kRed), Styled("b", Color::Blue()), Styled("r", kRed), Styled("w")));
    // Names ignore case; both spellings of grey are known.
    EXPECT_THAT(RichText::Parse("<COLOR=Grey>x</color><color=gray>y"),
                ElementsAre(Styled("xy", {0.5f, 0.5f, 0.5f})));
}

TEST(RichTextTest, TagAlphaIsMultipliedByTheBaseAlpha) {
    const Color halfWhite{1, 1, 1, 0.5f};
    // The tag replaces the base red, green and blue but only scales its alpha: 128 / 255 * 0.5 =
    // 64 / 255. A named colour is opaque by itself and so ends at 0.5.
    EXPECT_THAT(RichText::Parse("a<color=#00FF0080>g</color><color=green>h", halfWhite),
                ElementsAre(Styled("a", halfWhite), Styled("g", {0, 1, 0, 64.0f / 255.0f}),
                            Styled("h", {0, 1, 0, 0.5f})));
}

TEST(RichTextTest, UnclosedTagsLastToTheEnd) {
    EXPECT_THAT(RichText::Parse("<color=red><b>all of it"),
                ElementsAre(Styled("all of it", kRed, true)));
}

struct OddInput {
    // Becomes part of the test name, so it must be unique and made of letters and digits.
    const char* name;
    std::string text;
    std::string shown; // the plain text, tags removed
};

// In "<<b>>" the first bracket can't start a tag and stays, "<b>" is consumed, and the final
// bracket is plain text, which leaves "<>". In the wrong-tag case "</b>" is shown and the colour
// remains open, so the following "</color>" still closes it.
const OddInput kOddInputs[] = {
    {"Empty", "", ""},
    {"LoneOpeningBracket", "<", "<"},
    {"TrailingBracket", "x<", "x<"},
    {"ColourWithoutValueOrEnd", "<color=", "<color="},
    {"ColourWithoutValue", "<color=>x", "<color=>x"},
    {"ShortHex", "<color=#12>x", "<color=#12>x"},
    {"BadHexDigit", "<color=#GG0000>x", "<color=#GG0000>x"},
    {"SevenHexDigits", "<color=#1234567>x", "<color=#1234567>x"},
    {"UnknownColourName", "<color=teal>x", "<color=teal>x"},
    {"UnknownTag", "<colour=red>x", "<colour=red>x"},
    {"SpaceInsideTag", "<b >x", "<b >x"},
    {"ComparisonsInALogLine", "if a < b and c > d", "if a < b and c > d"},
    {"BracketBeforeTag", "<<b>>", "<>"},
    {"StrayClosingColour", "</color>", "</color>"},
    {"StrayClosingBold", "x</b>", "x</b>"},
    {"ClosingTheWrongTag", "<color=red>x</b></color>", "x</b>"},
    {"ClosingTwice", "<b>x</b></b>", "x</b>"},
    {"SizeZero", "<size=0>x", "<size=0>x"},
    {"SizeNegative", "<size=-3>x", "<size=-3>x"},
    {"SizeWithTrailingDot", "<size=1.>x", "<size=1.>x"},
    {"SizeNotANumber", "<size=big>x", "<size=big>x"},
    {"SizeTwoDots", "<size=1.2.3>x", "<size=1.2.3>x"},
    {"TagTooLongToBeOne", "<color=" + std::string(40, 'a') + ">x",
     "<color=" + std::string(40, 'a') + ">x"},
    {"UpperCaseTags", "<B>x</B>", "x"},
};

class OddInputs : public ::testing::TestWithParam<OddInput> {};

TEST_P(OddInputs, AreShownAsWritten) {
    const OddInput& c = GetParam();
    EXPECT_EQ(RichText::Strip(c.text), c.shown);
    std::string joined;
    for (const TextRun& run : RichText::Parse(c.text))
        joined += run.text;
    EXPECT_EQ(joined, c.shown);
}

INSTANTIATE_TEST_SUITE_P(RichText, OddInputs, ::testing::ValuesIn(kOddInputs), testing::CaseName());

TEST(RichTextTest, LongInputsParseWhole) {
    // With no closing bracket anywhere, a search to the end from each "<" would take quadratic
    // time and stall the test.
    const std::string brackets(1'000'000, '<');
    EXPECT_EQ(RichText::Strip(brackets), brackets);

    const std::string openers = [] {
        std::string s;
        for (int i = 0; i < 100'000; ++i)
            s += "<color=";
        return s;
    }();
    EXPECT_EQ(RichText::Strip(openers), openers);

    // Opens 100,000 tags without closing one, which would strain a parser that recurses per tag.
    // Every x has the same style, so one run is expected.
    std::string nested;
    for (int i = 0; i < 50'000; ++i)
        nested += "<color=red><b>x";
    const std::vector<TextRun> runs = RichText::Parse(nested);
    // Stops the test here on failure, since the lines below read runs[0].
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, std::string(50'000, 'x'));
    EXPECT_TRUE(runs[0].bold);
}

TEST(TextTest, RunsFollowTheTextColourAndRichTextFlag) {
    Clock clock;
    Scene scene(clock);
    Text* text = scene.CreateObject("label")->AddComponent<Text>();
    // Empty text gives no runs at all, not one empty run.
    EXPECT_TRUE(text->Runs().empty());

    text->SetText("<b>7</b> pts");
    EXPECT_THAT(text->Runs(), ElementsAre(Styled("7", kWhite, true), Styled(" pts")));
    EXPECT_EQ(text->PlainText(), "7 pts");

    // A plain field write with no setter call, so Runs has to pick up the new colour by itself.
    text->color = kRed;
    EXPECT_THAT(text->Runs(), ElementsAre(Styled("7", kRed, true), Styled(" pts", kRed)));

    text->richText = false;
    EXPECT_THAT(text->Runs(), ElementsAre(Styled("<b>7</b> pts", kRed)));
    EXPECT_EQ(text->PlainText(), "<b>7</b> pts");

    text->SetText("x2");
    EXPECT_THAT(text->Runs(), ElementsAre(Styled("x2", kRed)));
    EXPECT_EQ(text->GetText(), "x2");
}

} // namespace
} // namespace engine

/*
 * Pins down what the command-line parser accepts, what it falls back to and the wording it refuses
 * with. Each case hands ParseOptions a list of arguments without the program name, then looks at
 * the returned error, where an empty string means success, and at the parsed options. Messages are
 * compared whole, so rewording one in the parser means changing it here too.
 */
#include "apps/pinbridge/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
    ParseResult r = ParseOptions(
        {"--headless", "--frames", "300", "--data-dir", "/tmp/pb", "--sound", "--console"});
    // Stops the test on a refusal, with the message shown, so the checks below never judge the
    // options of a failed parse.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.sound);
    EXPECT_TRUE(r.options.console);
    EXPECT_EQ(r.options.frames, 300);
    EXPECT_EQ(r.options.dataDir, "/tmp/pb");
    EXPECT_FALSE(r.options.help);

    ParseResult none = ParseOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.headless);
    // An optional keeps "not given" apart from a given 0, which --frames can read as a number.
    EXPECT_FALSE(none.options.frames.has_value());
    EXPECT_FALSE(none.options.sound);
    EXPECT_FALSE(none.options.console) << "players never see the console unless asked";
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_EQ(none.options.scene, "Game");
    EXPECT_FALSE(none.options.autoplay.has_value());
    EXPECT_FALSE(none.options.seed.has_value());
}

TEST(OptionsTest, ReadsTheBuiltInPlayersOptions) {
    // --blunder is accepted here because --autoplay comes with it; without it the parser refuses.
    ParseResult r = ParseOptions(
        {"--headless", "--autoplay", "16", "--blunder", "5", "--seed", "2", "--scene", "Editor"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.autoplay, 16);
    EXPECT_EQ(r.options.blunder, 5);
    EXPECT_EQ(r.options.seed, 2u);
    EXPECT_EQ(r.options.scene, "Editor");
}

TEST(OptionsTest, ExplainsWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Numbers must be read to their last character: "12x" is refused, not taken as 12. The lowest
    // value differs by option: --autoplay and --blunder start from 1, --seed from 0.
    for (const Case& c : std::vector<Case>{
             {{"--frames"}, "--frames needs a value"},
             {{"--frames", "-3"}, "--frames needs a whole number of frames, not \"-3\""},
             {{"--frames", "12x"}, "--frames needs a whole number of frames, not \"12x\""},
             {{"--data-dir", ""}, "--data-dir needs a folder"},
             {{"--fast"}, "unknown option \"--fast\""},
             {{"--scene", "../Game"},
              "--scene needs a scene name (letters and digits), not \"../Game\""},
             {{"--headless", "--autoplay", "0"},
              "--autoplay needs a number of level runs from 1, not \"0\""},
             {{"--headless", "--blunder", "5"}, "--blunder only makes sense with --autoplay"},
             {{"--headless", "--autoplay", "3", "--blunder", "-1"},
              "--blunder needs a whole number from 1, not \"-1\""},
             {{"--seed", "x1"}, "--seed needs a whole number from 0, not \"x1\""},
             {{"--screenshot"}, "--screenshot needs a value"},
             {{"--screenshot", ""}, "--screenshot needs a file name"},
             {{"--headless", "--screenshot", "a.png"},
              "--screenshot draws the game, which --headless does not: leave one out"},
             {{"--screenshot", "a.png", "--frames", "0"},
              "--screenshot needs at least one frame drawn: --frames 1 or more"},
             {{"--headless", "--size", "540x960"},
              "--size is for a window or a screenshot, not --headless"},
         })
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(OptionsTest, ReadsTheScreenshotAndItsSize) {
    ParseResult r = ParseOptions({"--screenshot", "menu.png", "--size", "720x1280", "--frames",
                                  "240", "--autoplay", "1", "--seed", "1", "--scene", "Game"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screenshot, "menu.png");
    // Width comes first. The extra parentheses keep the comma inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(r.options.size, (Size{720, 1280}));
    EXPECT_EQ(r.options.frames, 240);
    EXPECT_EQ(r.options.autoplay, 1);
    EXPECT_FALSE(r.options.headless);

    // The built-in player plays in the window too; --size gives the window's first size.
    ParseResult window = ParseOptions({"--autoplay", "3", "--size", "16x8192"});
    ASSERT_EQ(window.error, "");
    // Both ends of the range are allowed: 16 is the smallest side and 8192 the largest.
    EXPECT_EQ(window.options.size, (Size{16, 8192}));
    EXPECT_FALSE(window.options.screenshot.has_value());
}

TEST(OptionsTest, RefusesSizesOutsideTheRange) {
    // 15 and 8193 lie one step outside the range. 99999999999 does not fit in 32 bits and must be
    // refused, not wrapped into some smaller width.
    for (const char* size : {"15x960", "540x8193", "0x0", "-540x960", "540", "540x", "x960",
                             "540X960", "540x960x2", "540 x 960", "99999999999x960", ""}) {
        ParseResult r = ParseOptions({"--screenshot", "a.png", "--size", size});
        // The message quotes the value as typed, so an empty one ends in a bare pair of quotes.
        EXPECT_EQ(r.error, std::string("--size needs WIDTHxHEIGHT in pixels, each from 16 to "
                                       "8192, not \"") +
                               size + "\"")
            << size;
    }
}

} // namespace
} // namespace app

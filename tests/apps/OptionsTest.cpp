#include "apps/pinbridge/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
    ParseResult r =
        ParseOptions({"--headless", "--frames", "300", "--data-dir", "/tmp/pb", "--sound"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.sound);
    EXPECT_EQ(r.options.frames, 300);
    EXPECT_EQ(r.options.dataDir, "/tmp/pb");
    EXPECT_FALSE(r.options.help);

    ParseResult none = ParseOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.frames.has_value());
    EXPECT_FALSE(none.options.sound);
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_EQ(none.options.scene, "Game");
    EXPECT_FALSE(none.options.autoplay.has_value());
    EXPECT_FALSE(none.options.seed.has_value());
}

TEST(OptionsTest, ReadsTheBuiltInPlayersOptions) {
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
             {{"--autoplay", "3"}, "--autoplay runs headless: add --headless"},
             {{"--headless", "--blunder", "5"}, "--blunder only makes sense with --autoplay"},
             {{"--headless", "--autoplay", "3", "--blunder", "-1"},
              "--blunder needs a whole number from 1, not \"-1\""},
             {{"--seed", "x1"}, "--seed needs a whole number from 0, not \"x1\""},
         })
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

} // namespace
} // namespace app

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
         })
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

} // namespace
} // namespace app

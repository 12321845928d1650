/*
 * Bakes the font atlas and compares the result with the files kept in the content folder, then
 * feeds the baker bad input and checks its errors. BakeFont takes settings and fills a BakedFont
 * with the PNG, the JSON metrics and the raw pixels; on failure it returns false with a reason.
 */
#include "engine/font/FontBaker.h"
#include "engine/font/GlyphAtlas.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace engine {
namespace {

const std::filesystem::path kFonts = std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Fonts";

// The kept atlas is what the baker makes from the installed fonts: a change to the baker or
// its characters without a re-bake fails here.
TEST(FontBakerTest, ReproducesTheKeptAtlasByteForByte) {
    const FontBakeSettings settings;
    // The comparison needs the very fonts the settings name, so without them the test is skipped
    // rather than failed.
    if (!std::filesystem::exists(settings.regular) || !std::filesystem::exists(settings.bold))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    BakedFont baked;
    std::string error;
    ASSERT_TRUE(BakeFont(settings, baked, error)) << error;
    EXPECT_TRUE(baked.warnings.empty());
    const std::string png = testing::ReadText(kFonts / "Text.png");
    const std::string json = testing::ReadText(kFonts / "Text.json");
    // Compared inside EXPECT_TRUE, so a mismatch prints the short advice and not two whole files.
    EXPECT_TRUE(std::string(baked.png.begin(), baked.png.end()) == png)
        << "content/Fonts/Text.png is stale: run scripts/make-font";
    EXPECT_TRUE(baked.json == json) << "content/Fonts/Text.json is stale: run scripts/make-font";

    // What it bakes loads, and its image is the decoded PNG.
    const auto atlas = GlyphAtlas::FromMemory(baked.json, baked.png, "baked", error);
    ASSERT_NE(atlas, nullptr) << error;
    // The pixels survive the trip through PNG encoding and decoding unchanged.
    EXPECT_EQ(atlas->Pixels(), baked.pixels);
}

TEST(FontBakerTest, UnreadableFontsAndBadSettingsAreReported) {
    testing::TempFolder folder;
    testing::WriteText(folder / "junk.ttf", std::string(4096, 'x'));
    // A FIFO without a writer would block a plain open, so this case also shows that the baker
    // doesn't wait.
    ASSERT_EQ(::mkfifo((folder / "fifo.ttf").c_str(), 0644), 0);
    // Each case changes one thing in otherwise default settings. The lambdas become plain function
    // pointers and can't capture, so the folder is handed to them as an argument.
    const struct {
        const char* name;
        void (*change)(FontBakeSettings&, const std::filesystem::path& folder);
        const char* message;
    } cases[] = {
        {"missing", [](FontBakeSettings& s, const auto& f) { s.regular = f / "none.ttf"; },
         "cannot read font"},
        {"fifo", [](FontBakeSettings& s, const auto& f) { s.regular = f / "fifo.ttf"; },
         "fifo.ttf: not a regular file (a FIFO)"},
        {"junk", [](FontBakeSettings& s, const auto& f) { s.bold = f / "junk.ttf"; },
         "not a TrueType font"},
        {"em", [](FontBakeSettings& s, const auto&) { s.emPixels = 0; }, "out of range"},
        {"padding", [](FontBakeSettings& s, const auto&) { s.padding = 0; }, "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontBakeSettings settings;
        c.change(settings, folder.path());
        BakedFont baked;
        std::string error;
        EXPECT_FALSE(BakeFont(settings, baked, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace engine

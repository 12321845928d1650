/*
 * Writes small pictures with WritePng into a temporary folder and reads them back with ReadPng,
 * which decodes through stb_image. Failures must return false with a message naming the path and
 * the reason. After successes and failures alike the folder's entries are compared, so that a
 * leftover partial or temporary file shows up.
 */
#include "engine/window/PngFile.h"
#include "tests/engine/window/PngRead.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

// Lists one level only, so a file inside a subfolder does not appear. The iterator's order is
// unspecified, which does no harm while the tests expect a single entry.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(PngFileTest, WritesThePixelsRowsFromTheTop) {
    testing::TempFolder folder;
    const int w = 3, h = 2;
    std::vector<std::uint8_t> rgba;
    // Red is 0, 40, 80 in the first row and 120, 160, 200 in the second, so swapped rows or
    // columns would change the result.
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 * i), 7, 200, 255});
    std::string error;
    ASSERT_TRUE(WritePng(folder / "shot.png", w, h, rgba, error)) << error;

    std::optional<testing::RgbaPicture> read = testing::ReadPng(folder / "shot.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, w);
    EXPECT_EQ(read->height, h);
    EXPECT_EQ(read->rgba, rgba);
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"shot.png"}) << "no temporary left";
}

TEST(PngFileTest, SaysWhyItCannotWriteAndLeavesNothingBehind) {
    testing::TempFolder folder;
    const std::vector<std::uint8_t> pixel{1, 2, 3, 255};
    // The folder holds a file so that the end of the test can tell whether a failed write over it
    // touched its contents.
    std::filesystem::create_directory(folder / "taken");
    testing::WriteText(folder / "taken" / "inside.txt", "kept");
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::vector<std::uint8_t> pixels;
        const char* reason;
    };
    // The first two reasons are the system's own texts for its errors. The third is found by
    // arithmetic: a 1 x 1 picture needs four bytes and gets three.
    for (const Case& c : {
             Case{"missing folder", folder / "no" / "shot.png", pixel, "No such file or directory"},
             Case{"a folder in the way", folder / "taken", pixel, "Is a directory"},
             Case{"pixels short of the size",
                  folder / "short.png",
                  {1, 2, 3},
                  "the picture's pixels do not match its size"},
         }) {
        std::string error;
        EXPECT_FALSE(WritePng(c.path, 1, 1, c.pixels, error)) << c.name;
        EXPECT_NE(error.find("\"" + c.path.string() + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(testing::ReadText(folder / "taken" / "inside.txt"), "kept");
}

TEST(PngFileTest, ReplacesAnOlderPictureWhole) {
    testing::TempFolder folder;
    // This text is no PNG, so ReadPng can succeed below only if the old contents were replaced.
    testing::WriteText(folder / "shot.png", "an older file");
    const std::vector<std::uint8_t> pixel{9, 8, 7, 255};
    std::string error;
    ASSERT_TRUE(WritePng(folder / "shot.png", 1, 1, pixel, error)) << error;
    std::optional<testing::RgbaPicture> read = testing::ReadPng(folder / "shot.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, pixel);
}

} // namespace
} // namespace engine

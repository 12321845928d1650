#include "game/presentation/SafeArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::Rect;

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// A portrait screen with the level's interface: a caption and a corner button at the top, a
// hint band at the bottom; each is cut off along the edge that keeps the most.
TEST(SafeAreaTest, CutsEachElementAlongTheEdgeThatKeepsTheMost) {
    const Rect screen{0, 0, 1000, 2000};
    struct Case {
        const char* what;
        std::vector<Rect> reserved;
        Rect expected;
    };
    const Case cases[] = {
        {"nothing reserved", {}, {10, 10, 980, 1980}},
        {"a caption at the top", {{200, 1800, 600, 100}}, {10, 10, 980, 1780}},
        {"a tall button at the right", {{900, 300, 100, 1500}}, {10, 10, 880, 1980}},
        {"caption, corner button and hint",
         {{200, 1800, 600, 100}, {850, 1750, 150, 150}, {50, 300, 900, 150}},
         {10, 460, 980, 1280}},
        {"an element off the screen changes nothing", {{-500, 0, 100, 100}}, {10, 10, 980, 1980}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRect(SafeArea::Compute(screen, c.reserved, 10), c.expected);
    }
}

// Sideways, a hint band in a corner is cut off beside the level, not under it: the level keeps
// the screen's whole height, its tighter side, though a cut along the bottom would keep more
// area.
TEST(SafeAreaTest, ACornerBandOnAWideScreenKeepsTheWholeHeight) {
    const Rect reserved[] = {{0, 0, 700, 300}};
    ExpectRect(SafeArea::Compute({0, 0, 2000, 1000}, reserved, 10), {710, 10, 1280, 980});
}

} // namespace
} // namespace game

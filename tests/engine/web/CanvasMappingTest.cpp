/*
 * Checks how a canvas's CSS size, the device pixel ratio and the drawing buffer fit together. Two
 * free functions choose the buffer size and the ratio to draw at; CanvasMapping is then given a
 * CSS size and a buffer size through SetSizes and turns pointer positions into buffer pixels in
 * ToScreen. Zero, negative or NaN input has to end in a usable value, not in an error.
 */
#include "engine/web/CanvasMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(CanvasMappingTest, TheDrawingBufferIsTheCssSizeInWholeDevicePixels) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double cssWidth, cssHeight, ratio;
        PixelSize expected;
    };
    for (const Case& c : {
             // Size times ratio, rounded: 412 * 2.625 = 1081.5 gives 1082, and 640.25 * 2 = 1280.5
             // gives 1281. The bad sizes end at 1 or 65536 pixels, and a bad ratio counts as 1.
             Case{"desktop", 540, 960, 1, {540, 960}},
             Case{"phone at scale 3", 360, 640, 3, {1080, 1920}},
             Case{"fractional scale rounds to the nearest pixel", 412, 915, 2.625, {1082, 2402}},
             Case{"fractional layout size", 359.5, 640.25, 2, {719, 1281}},
             Case{"landscape after a rotation", 640, 360, 3, {1920, 1080}},
             Case{"not laid out", 0, 0, 2, {1, 1}},
             Case{"negative", -10, 20, 1, {1, 20}},
             Case{"no ratio given", 300, 400, 0, {300, 400}},
             Case{"ratio is no number", 300, 400, kNaN, {300, 400}},
             Case{"size is no number", kNaN, 400, 1, {1, 400}},
             Case{"absurd size stays within int", 1e12, 400, 1, {65536, 400}},
         }) {
        EXPECT_EQ(DrawingBufferSize(c.cssWidth, c.cssHeight, c.ratio), c.expected) << c.name;
    }
}

TEST(CanvasMappingTest, TheDrawnPixelRatioStopsAtTwo) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double device, drawn;
    };
    // An infinite ratio falls back to 1 like the other bad ones; it does not become the cap of 2.
    for (const Case& c :
         {Case{1, 1}, Case{1.5, 1.5}, Case{2, 2}, Case{2.625, 2}, Case{3, 2}, Case{0, 1},
          Case{-2, 1}, Case{kNaN, 1}, Case{std::numeric_limits<double>::infinity(), 1}})
        EXPECT_DOUBLE_EQ(DrawingPixelRatio(c.device), c.drawn) << c.device;
}

TEST(CanvasMappingTest, CssPointsBecomeBufferPixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        double cssWidth, cssHeight;
        PixelSize buffer;
        double x, y;
        Vec2 expected;
    };
    for (const Case& c : {
             // The factor is buffer size over CSS size, applied after y is flipped: at scale 3, y
             // 200 of 640 gives (640 - 200) * 3 = 1320. Points outside are not clamped, so x -20
             // at scale 2 gives -40.
             Case{"same size: y flips", 540, 960, {540, 960}, 10, 0, {10, 960}},
             Case{"bottom-right corner", 540, 960, {540, 960}, 540, 960, {540, 0}},
             Case{"scale 3", 360, 640, {1080, 1920}, 100, 200, {300, 1320}},
             Case{"rounded buffer keeps the edges", 412, 915, {1082, 2402}, 412, 0, {1082, 2402}},
             Case{"a drag past the left and top", 360, 640, {720, 1280}, -20, -10, {-40, 1300}},
         }) {
        CanvasMapping canvas;
        canvas.SetSizes(c.cssWidth, c.cssHeight, c.buffer);
        const Vec2 p = canvas.ToScreen(c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.name;
    }
}

TEST(CanvasMappingTest, ACanvasWithoutSizeKeepsTheLastOne) {
    CanvasMapping canvas;
    canvas.SetSizes(360, 640, {1080, 1920});
    // The next three calls have one bad size each and must be dropped whole, good half included.
    // The point below needs the first pair: 120 * 3 = 360 and (640 - 320) * 3 = 960.
    canvas.SetSizes(0, 640, {1, 1920});
    canvas.SetSizes(360, std::numeric_limits<double>::infinity(), {1080, 1920});
    canvas.SetSizes(360, 640, {0, 0});
    EXPECT_EQ(canvas.CssWidth(), 360);
    EXPECT_EQ(canvas.CssHeight(), 640);
    EXPECT_EQ(canvas.Buffer(), (PixelSize{1080, 1920}));
    const Vec2 p = canvas.ToScreen(120, 320);
    EXPECT_FLOAT_EQ(p.x, 360);
    EXPECT_FLOAT_EQ(p.y, 960);
}

} // namespace
} // namespace engine

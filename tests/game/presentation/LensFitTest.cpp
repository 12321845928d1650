#include "game/presentation/LensFit.h"

#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

// Where a point lands, in pixels, through a camera at the origin looking along +Z with the
// fitted lens: the same projection as engine::Camera's.
engine::Vec2 Pixel(const LensFit& fit, engine::Vec2 screen, engine::Vec3 p) {
    const float half = std::tan(fit.verticalFov * 0.5f * engine::kDegToRad);
    const float aspect = screen.x / screen.y;
    const float nx = p.x / (p.z * half * aspect) + fit.lensShift.x;
    const float ny = p.y / (p.z * half) + fit.lensShift.y;
    return {(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y};
}

// The fitted points fill the area on its tighter axis and sit in its middle on the other,
// on a portrait and on a landscape screen, with the area off the screen's centre.
TEST(LensFitTest, PointsFillTheAreaAndCentreInIt) {
    const std::vector<engine::Vec3> points{{-2, -1, 10}, {2, 3, 12}, {0, 1, 8}, {1, -2, 14}};
    struct Case {
        engine::Vec2 screen;
        engine::Rect area;
    };
    for (const Case& c :
         {Case{{540, 960}, {20, 200, 500, 600}}, Case{{1280, 720}, {100, 20, 1000, 450}}}) {
        const LensFit fit = LensFit::For({}, {}, c.screen, c.area, points, {});
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (engine::Vec3 p : points) {
            const engine::Vec2 px = Pixel(fit, c.screen, p);
            x0 = std::min(x0, px.x);
            x1 = std::max(x1, px.x);
            y0 = std::min(y0, px.y);
            y1 = std::max(y1, px.y);
        }
        EXPECT_GE(x0, c.area.x - 0.5f);
        EXPECT_LE(x1, c.area.x + c.area.width + 0.5f);
        EXPECT_GE(y0, c.area.y - 0.5f);
        EXPECT_LE(y1, c.area.y + c.area.height + 0.5f);
        const bool fillsWidth = std::fabs((x1 - x0) - c.area.width) < 1.0f;
        const bool fillsHeight = std::fabs((y1 - y0) - c.area.height) < 1.0f;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        EXPECT_NEAR((x0 + x1) * 0.5f, c.area.x + c.area.width * 0.5f, 0.5f);
        EXPECT_NEAR((y0 + y1) * 0.5f, c.area.y + c.area.height * 0.5f, 0.5f);
    }
}

TEST(LensFitTest, TheFieldStaysWithinItsLimits) {
    const std::vector<engine::Vec3> tiny{{0, 0, 10}, {0.01f, 0.01f, 10}};
    const std::vector<engine::Vec3> huge{{-50, -50, 1}, {50, 50, 1}};
    const LensFit::Limits limits{40, 100, 0.3f};
    EXPECT_NEAR(LensFit::For({}, {}, {540, 960}, {0, 0, 540, 960}, tiny, limits).verticalFov, 40,
                1e-3f);
    EXPECT_NEAR(LensFit::For({}, {}, {540, 960}, {0, 0, 540, 960}, huge, limits).verticalFov, 100,
                1e-3f);
}

} // namespace
} // namespace game

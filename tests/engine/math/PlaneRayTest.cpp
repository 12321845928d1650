/*
 * Checks the ray and plane types against values worked out by hand. A plane acts as a unit normal
 * n and an offset d, with signed distance dot(n, p) + d, positive on the side the normal points
 * to. The raycast cases put the returned distance back through GetPoint, which works in world
 * units because the ray keeps its direction normalised.
 */
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Plane;
using engine::Ray;
using engine::Vec3;
using mathtest::VecNear;

namespace {

TEST(RayTest, DirectionIsNormalized) {
    Ray r(Vec3{1, 0, 0}, Vec3{0, 0, 5});
    EXPECT_EQ(r.Direction(), Vec3::Forward());
    EXPECT_TRUE(VecNear(r.GetPoint(3), Vec3{1, 0, 3}));
    r.SetDirection(Vec3{0, -2, 0});
    EXPECT_EQ(r.Direction(), Vec3::Down());
    EXPECT_EQ(Ray().Direction(), Vec3::Forward());
}

TEST(PlaneTest, DistancesAreSignedAndScaleFree) {
    Plane p(Vec3{0, 3, 0}, Vec3{7, 2, -1}); // y = 2, normal given unnormalised
    EXPECT_EQ(p.Normal(), Vec3::Up());
    // The offset is minus the plane's height along its normal: for y = 2 it is -2, so a point at y
    // = 5 gets 5 - 2 = 3.
    EXPECT_FLOAT_EQ(p.Distance(), -2);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vec3{4, 5, 9}), 3);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vec3{0, -1, 0}), -3);
    EXPECT_TRUE(p.GetSide(Vec3{0, 3, 0}));
    EXPECT_FALSE(p.GetSide(Vec3{0, 1, 0}));
    EXPECT_TRUE(VecNear(p.ClosestPointOnPlane(Vec3{4, 5, 9}), Vec3{4, 2, 9}));
    EXPECT_FLOAT_EQ(p.Flipped().GetDistanceToPoint(Vec3{4, 5, 9}), -3);

    // The normal becomes (1, 1, 0) / sqrt(2), so q is 4 / sqrt(2), about 2.83, away and its
    // closest point is (1, -1, 5).
    Plane tilted(Vec3{1, 1, 0}, Vec3::Zero());
    Vec3 q{3, 1, 5};
    Vec3 onPlane = tilted.ClosestPointOnPlane(q);
    EXPECT_NEAR(tilted.GetDistanceToPoint(onPlane), 0, 1e-6f);
    EXPECT_NEAR(Vec3::Distance(q, onPlane), tilted.GetDistanceToPoint(q), 1e-5f);
}

TEST(PlaneTest, ThreePointsFaceTheClockwiseSide) {
    // Seen from above (+Y) these run clockwise: origin, ahead, right.
    Plane p(Vec3{0, 1, 0}, Vec3{0, 1, 1}, Vec3{1, 1, 0});
    EXPECT_TRUE(VecNear(p.Normal(), Vec3::Up()));
    EXPECT_NEAR(p.GetDistanceToPoint(Vec3{5, 4, 5}), 3, 1e-5f);
    // Swapping the last two points reverses the winding, which turns the normal over.
    Plane reversed(Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 1});
    EXPECT_TRUE(VecNear(reversed.Normal(), Vec3::Down()));
}

TEST(PlaneTest, RaycastHitParallelAndBehind) {
    Plane ground(Vec3::Up(), Vec3::Zero());
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    };
    // The slanted ray normalises to (0.8, -0.6, 0) and so drops 3 units in 3 / 0.6 = 5. A plane
    // behind the ray is a miss that still reports its negative distance, while a parallel ray
    // reports 0.
    const std::vector<Case> cases = {
        {"down from above", Ray(Vec3{1, 5, 2}, Vec3::Down()), true, 5},
        {"slanted", Ray(Vec3{0, 3, 0}, Vec3{4, -3, 0}), true, 5},
        {"up from below", Ray(Vec3{0, -2, 0}, Vec3::Up()), true, 2},
        {"parallel above", Ray(Vec3{0, 1, 0}, Vec3::Right()), false, 0},
        {"parallel in plane", Ray(Vec3::Zero(), Vec3::Forward()), false, 0},
        {"behind", Ray(Vec3{0, 4, 0}, Vec3::Up()), false, -4},
        {"behind from below", Ray(Vec3{0, -1, 0}, Vec3{0, -1, 1}), false, -1.41421356f},
        {"starting on it", Ray(Vec3{3, 0, 3}, Vec3::Down()), true, 0},
    };
    for (const Case& c : cases) {
        // A starting value that no case expects shows that Raycast writes enter on a miss too.
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
        if (c.hit) {
            EXPECT_NEAR(ground.GetDistanceToPoint(c.ray.GetPoint(enter)), 0, 1e-5f) << c.name;
        }
    }
}

TEST(PlaneTest, DegeneratePlaneIsNeverHit) {
    // Points on one line span no area, so their cross product is zero and gives no normal.
    Plane line(Vec3{0, 0, 0}, Vec3{1, 1, 1}, Vec3{2, 2, 2}); // collinear
    EXPECT_EQ(line.Normal(), Vec3::Zero());
    float enter = 1;
    EXPECT_FALSE(line.Raycast(Ray(Vec3{0, 5, 0}, Vec3::Down()), enter));
    EXPECT_EQ(enter, 0);
}

} // namespace

/*
 * Checks vector helpers and scalar angle helpers with small hand-computed inputs. The cases lean
 * on the edges where such formulas tend to break: zero vectors, equal end points, negative limits
 * and angles that wrap. Tolerant comparison is used where arithmetic may round, and exact equality
 * where an input or a zero must come back unchanged.
 */
#include "engine/math/MathUtil.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec2;
using engine::Vec3;
using mathtest::VecNear;

namespace {

TEST(Vec3Test, AngleInDegrees) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    // A zero vector has no direction and counts as 0 degrees. The last pair is atan(0.001), about
    // 0.0573 degrees; its cosine is so near 1 that an arccosine of a float would miss the 1e-4
    // tolerance.
    const std::vector<Case> cases = {
        {Vec3::Forward(), Vec3::Right(), 90}, {Vec3::Forward(), Vec3::Back(), 180},
        {Vec3{2, 0, 0}, Vec3{5, 5, 0}, 45},   {Vec3{1, 2, 3}, Vec3{2, 4, 6}, 0},
        {Vec3::Zero(), Vec3::Up(), 0},        {Vec3::Up(), Vec3{0.001f, 1, 0}, 0.0572958f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.degrees, 1e-4f) << c.a << " " << c.b;
}

TEST(Vec3Test, ProjectSplitsAVectorIntoParallelAndPlanarParts) {
    Vec3 v{3, 4, 5};
    Vec3 n{0, 2, 0}; // not unit on purpose
    // The dot product is 8 and n has squared length 4, so the result is 2 * n = (0, 4, 0).
    // Treating n as unit length would give (0, 16, 0).
    EXPECT_TRUE(VecNear(Vec3::Project(v, n), Vec3{0, 4, 0}));
    EXPECT_TRUE(VecNear(Vec3::ProjectOnPlane(v, n), Vec3{3, 0, 5}));

    Vec3 diag{1, 1, 0};
    EXPECT_TRUE(VecNear(Vec3::Project(Vec3{2, 0, 7}, diag), Vec3{1, 1, 0}));
    Vec3 planar = Vec3::ProjectOnPlane(Vec3{2, 0, 7}, diag);
    EXPECT_NEAR(Vec3::Dot(planar, diag), 0.0f, 1e-6f);
    // A zero normal has no direction to project on.
    EXPECT_EQ(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
    EXPECT_EQ(Vec3::ProjectOnPlane(v, Vec3::Zero()), v);
}

TEST(Vec3Test, ClampMagnitudeShortensOnlyLongVectors) {
    // Length 5 is halved to 2.5. A negative limit, tested below, counts as zero and does not flip
    // the vector.
    EXPECT_TRUE(VecNear(Vec3::ClampMagnitude(Vec3{0, 3, 4}, 2.5f), Vec3{0, 1.5f, 2}));
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3{0, 3, 4}, 10), (Vec3{0, 3, 4}));
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3{0, 3, 4}, -1), Vec3::Zero());
}

TEST(Vec3Test, MoveTowardsStepsWithoutOvershoot) {
    Vec3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_TRUE(VecNear(Vec3::MoveTowards(a, b, 3), Vec3{3, 0, 0}));
    EXPECT_EQ(Vec3::MoveTowards(a, b, 11), b);
    // A negative step does not move away from the target.
    EXPECT_EQ(Vec3::MoveTowards(a, b, -1), a);
    EXPECT_EQ(Vec3::MoveTowards(b, b, 0), b);
    Vec3 p = a;
    // The steps reach 3, 6, 9 and then 10, the last one cut short to land exactly.
    for (int i = 0; i < 4; ++i)
        p = Vec3::MoveTowards(p, b, 3);
    EXPECT_EQ(p, b);
}

TEST(Vec3Test, MinMaxPerComponent) {
    Vec3 a{1, -2, 3}, b{-1, 5, 3};
    EXPECT_EQ(Vec3::Min(a, b), (Vec3{-1, -2, 3}));
    EXPECT_EQ(Vec3::Max(a, b), (Vec3{1, 5, 3}));
}

TEST(Vec2Test, NormalizedAndSqrLength) {
    Vec2 v{3, 4};
    EXPECT_FLOAT_EQ(v.SqrLength(), 25.0f);
    EXPECT_FLOAT_EQ(v.Normalized().x, 0.6f);
    EXPECT_FLOAT_EQ(v.Normalized().y, 0.8f);
    // Normalising zero gives zero, not a division by zero.
    EXPECT_EQ(Vec2{}.Normalized(), Vec2{});
}

TEST(MathUtilTest, AngleHelpersWrap) {
    EXPECT_FLOAT_EQ(engine::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(engine::Repeat(-30, 360), 330);
    // Adding 360 to -1e-6 rounds to exactly 360 in a float, which lies outside the half-open range
    // that Repeat must keep.
    float tinyNegative = engine::Repeat(-1e-6f, 360);
    EXPECT_GE(tinyNegative, 0.0f);
    EXPECT_LT(tinyNegative, 360.0f);
    // The signed shortest turn crosses the wrap: 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(engine::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(engine::InverseLerp(2, 6, 5), 0.75f);
    // Equal ends would divide by zero, so the answer is 0.
    EXPECT_FLOAT_EQ(engine::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(engine::MoveTowards(0, -5, 2), -2);
    EXPECT_FLOAT_EQ(engine::MoveTowards(0, -5, 9), -5);
}

} // namespace

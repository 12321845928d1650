/*
 * Checks the 4x4 matrix: its storage, products, inverses, and the projection and view builders.
 * Small cases have their results worked by hand; others rest on an identity, such as a matrix
 * times its inverse, or a view against the inverse of the camera's placement. Results that carry
 * rounding are compared within a tolerance, while values that are copied or set outright, such as
 * the identity or zero matrix, are compared exactly.
 */
#include "engine/math/Mat4.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
using mathtest::MatNear;
using mathtest::VecNear;

namespace {

TEST(Mat4Test, LayoutIsColumnMajor) {
    Mat4 t = Mat4::Translate(Vec3{1, 2, 3});
    EXPECT_FLOAT_EQ(t.m[12], 1);
    EXPECT_FLOAT_EQ(t.m[13], 2);
    EXPECT_FLOAT_EQ(t.m[14], 3);
    // The call operator takes row and then column, while m runs down the columns: row 0 of column
    // 3 is m[3 * 4 + 0], the m[12] above.
    EXPECT_FLOAT_EQ(t(0, 3), 1);
    EXPECT_EQ(Mat4{}, Mat4::Identity());
    EXPECT_EQ(t.Column(3), (Vec4{1, 2, 3, 1}));
    EXPECT_EQ(t.Row(0), (Vec4{1, 0, 0, 1}));
}

TEST(Mat4Test, ProductAppliesRightOperandFirst) {
    Mat4 t = Mat4::Translate(Vec3{10, 0, 0});
    Mat4 s = Mat4::Scale(Vec3{2, 2, 2});
    // Scale first and then move: 1 * 2 + 10 = 12. The other order below gives (1 + 10) * 2 = 22.
    EXPECT_TRUE(VecNear((t * s).TransformPoint(Vec3{1, 0, 0}), Vec3{12, 0, 0}));
    EXPECT_TRUE(VecNear((s * t).TransformPoint(Vec3{1, 0, 0}), Vec3{22, 0, 0}));
    EXPECT_TRUE(MatNear(t * Mat4::Identity(), t));
}

TEST(Mat4Test, TrsScalesThenRotatesThenTranslates) {
    Vec3 t{1, 2, 3};
    Quat r = Quat::Euler(30, 45, 60);
    // The scales differ per axis on purpose: a uniform scale commutes with the rotation and would
    // hide a swapped order.
    Vec3 s{2, 3, 0.5f};
    Mat4 m = Mat4::TRS(t, r, s);
    EXPECT_TRUE(MatNear(m, Mat4::Translate(t) * Mat4::Rotate(r) * Mat4::Scale(s)));
    Vec3 p{4, -1, 2};
    EXPECT_TRUE(VecNear(m.TransformPoint(p), t + r * Vec3::Scale(s, p)));
    // Vectors ignore the translation.
    EXPECT_TRUE(VecNear(m.TransformVector(p), r * Vec3::Scale(s, p)));
    // Fixes the sense of rotation: a positive quarter turn about up takes forward to right, not
    // left.
    EXPECT_TRUE(
        VecNear(Mat4::Rotate(Quat::AngleAxis(90, Vec3::Up())).TransformVector(Vec3::Forward()),
                Vec3::Right()));
}

TEST(Mat4Test, TransposeSwapsRowsAndColumns) {
    Mat4 m;
    // Sixteen different values, so an element that lands in the wrong place cannot go unseen.
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    Mat4 t = m.Transpose();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(t(row, col), m(col, row));
    EXPECT_EQ(t.Transpose(), m);
}

// Inputs for the inverse test. A matrix added here must be invertible, and well enough conditioned
// for the product with its inverse to come within 1e-4 of the identity.
std::vector<Mat4> InvertibleMatrices() {
    std::vector<Mat4> ms = {
        Mat4::Identity(),
        Mat4::TRS(Vec3{1, -2, 3}, Quat::Euler(10, 200, -35), Vec3{1, 2, 3}),
        Mat4::TRS(Vec3{0, 0, 0}, Quat::Identity(), Vec3{-1, 1, 1}), // mirror
        // Tiny but well-formed: must not be mistaken for singular.
        Mat4::TRS(Vec3{0.005f, 0, -0.002f}, Quat::Euler(0, 90, 0), Vec3{1e-3f, 1e-3f, 1e-3f}),
        Mat4::Perspective(60, 16.0f / 9.0f, 0.1f, 100),
        Mat4::Orthographic(-4, 6, -2, 3, 0.5f, 50),
        Mat4::LookAt(Vec3{3, 4, -5}, Vec3{0, 1, 0}, Vec3::Up()),
    };
    // General matrices with no structure at all.
    std::mt19937 rng(42);
    // The generator starts from a constant, so a given standard library makes the same matrices on
    // every run and a failure can be repeated.
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    for (int k = 0; k < 20; ++k) {
        Mat4 m;
        for (float& v : m.m)
            v = u(rng);
        ms.push_back(m);
    }
    return ms;
}

TEST(Mat4Test, InverseUndoesMultiplicationBothWays) {
    for (const Mat4& m : InvertibleMatrices()) {
        Mat4 inv;
        ASSERT_TRUE(m.TryInverse(inv)) << m;
        EXPECT_EQ(m.Inverse(), inv);
        // In exact arithmetic one order implies the other, but rounding errors differ between
        // them, so both are measured.
        EXPECT_TRUE(MatNear(m * inv, Mat4::Identity(), 1e-4f)) << m;
        EXPECT_TRUE(MatNear(inv * m, Mat4::Identity(), 1e-4f)) << m;
    }
}

TEST(Mat4Test, InverseOfKnownTransforms) {
    Mat4 t = Mat4::Translate(Vec3{1, 2, 3});
    EXPECT_TRUE(MatNear(t.Inverse(), Mat4::Translate(Vec3{-1, -2, -3})));
    Quat r = Quat::Euler(20, 30, 40);
    // For a pure rotation the inverse is the transpose, which gives a second way to the same
    // answer.
    EXPECT_TRUE(MatNear(Mat4::Rotate(r).Inverse(), Mat4::Rotate(r).Transpose()));
    EXPECT_NEAR(Mat4::Scale(Vec3{2, 3, 4}).Determinant(), 24.0f, 1e-4f);
}

TEST(Mat4Test, SingularMatrixGivesZeroAndTryInverseFails) {
    // Scaling y by 0 lands points that differ only in y on the same spot, so nothing can undo it.
    Mat4 flat = Mat4::Scale(Vec3{1, 0, 1});
    Mat4 dupColumns = Mat4::FromColumns({1, 2, 3, 0}, {1, 2, 3, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
    // Read across, the rows are (1, 2, 3, 4), (2, 4, 6, 8) twice and (0, 1, 0, 1): dependent,
    // though no two columns are equal.
    Mat4 dependentRows = Mat4::FromColumns({1, 2, 2, 0}, {2, 4, 4, 1}, {3, 6, 6, 0}, {4, 8, 8, 1});
    for (const Mat4& m : {flat, dupColumns, dependentRows, Mat4::Zero()}) {
        // Neither zero nor identity, so a write to out on failure would show.
        Mat4 out = Mat4::Translate(Vec3{7, 7, 7});
        EXPECT_FALSE(m.TryInverse(out)) << m;
        EXPECT_EQ(out, Mat4::Translate(Vec3{7, 7, 7})) << "left untouched";
        EXPECT_EQ(m.Inverse(), Mat4::Zero()) << m;
    }
}

TEST(Mat4Test, TransformPointDividesByW) {
    Mat4 m = Mat4::Identity();
    m(3, 3) = 2; // w' = 2w
    EXPECT_TRUE(VecNear(m.TransformPoint(Vec3{2, 4, 6}), Vec3{1, 2, 3}));
    // w == 0 is a point at infinity: no divide, so no infinities.
    Mat4 inf = Mat4::Identity();
    inf(3, 3) = 0;
    EXPECT_EQ(inf.TransformPoint(Vec3{2, 4, 6}), (Vec3{2, 4, 6}));
}

TEST(Mat4Test, PerspectiveMapsTheFrustumToClipSpace) {
    const float near = 0.5f, far = 100, aspect = 2;
    Mat4 p = Mat4::Perspective(90, aspect, near, far);
    // A point straight ahead: centred, w = depth, depth inside (-1, 1).
    Vec4 c = p * Vec4{0, 0, 10, 1};
    EXPECT_FLOAT_EQ(c.w, 10);
    EXPECT_NEAR(c.x, 0, 1e-6f);
    EXPECT_NEAR(c.y, 0, 1e-6f);
    EXPECT_GT(c.z / c.w, -1);
    EXPECT_LT(c.z / c.w, 1);
    // Near and far planes land on -1 and +1; depth grows with distance.
    EXPECT_NEAR(p.TransformPoint(Vec3{0, 0, near}).z, -1, 1e-5f);
    EXPECT_NEAR(p.TransformPoint(Vec3{0, 0, far}).z, 1, 1e-4f);
    EXPECT_LT(p.TransformPoint(Vec3{0, 0, 5}).z, p.TransformPoint(Vec3{0, 0, 6}).z);
    // With a 90 degree vertical fov the top edge at depth d is y = d; x spans aspect times that.
    EXPECT_TRUE(VecNear(p.TransformPoint(Vec3{0, 10, 10}), Vec3{0, 1, c.z / c.w}));
    // At depth 10 the half height is 10 and the half width 2 * 10 = 20, so x = 20 lands on the
    // edge at 1. The expected z is that of the centred point, as depth depends only on the
    // distance along z.
    EXPECT_TRUE(VecNear(p.TransformPoint(Vec3{20, 0, 10}), Vec3{1, 0, c.z / c.w}));
    // Behind the camera: negative w, so the clipper rejects it.
    EXPECT_LT((p * Vec4{0, 0, -3, 1}).w, 0);
}

TEST(Mat4Test, DegenerateProjectionsGiveIdentity) {
    // In turn: no width, near equal to far, no field of view, a near plane at zero, which would
    // give all points one depth, and a box whose left equals its right.
    EXPECT_EQ(Mat4::Perspective(60, 0, 0.1f, 10), Mat4::Identity());
    EXPECT_EQ(Mat4::Perspective(60, 1, 1, 1), Mat4::Identity());
    EXPECT_EQ(Mat4::Perspective(0, 1, 0.1f, 10), Mat4::Identity());
    EXPECT_EQ(Mat4::Perspective(60, 1, 0, 10), Mat4::Identity());
    EXPECT_EQ(Mat4::Orthographic(1, 1, 0, 1, 0, 1), Mat4::Identity());
}

TEST(Mat4Test, OrthographicMapsTheBoxToTheUnitCube) {
    Mat4 o = Mat4::Orthographic(-4, 6, -2, 3, 1, 11);
    EXPECT_TRUE(VecNear(o.TransformPoint(Vec3{-4, -2, 1}), Vec3{-1, -1, -1}));
    EXPECT_TRUE(VecNear(o.TransformPoint(Vec3{6, 3, 11}), Vec3{1, 1, 1}));
    // The middle of the box: (-4 + 6) / 2 = 1, (-2 + 3) / 2 = 0.5 and (1 + 11) / 2 = 6. The bounds
    // are uneven so that a missing offset would show.
    EXPECT_TRUE(VecNear(o.TransformPoint(Vec3{1, 0.5f, 6}), Vec3{0, 0, 0}));
}

TEST(Mat4Test, LookAtPutsTheTargetAheadOfTheCamera) {
    Vec3 eye{5, 2, -3}, target{-1, 0, 4};
    Mat4 view = Mat4::LookAt(eye, target, Vec3::Up());
    Vec3 inView = view.TransformPoint(target);
    // View space looks along +z, so the target has no sideways part and its z is its distance from
    // the eye.
    EXPECT_TRUE(VecNear(inView, Vec3{0, 0, Vec3::Distance(eye, target)}, 1e-4f));
    EXPECT_TRUE(VecNear(view.TransformPoint(eye), Vec3::Zero(), 1e-5f));
    // It is the inverse of placing the camera.
    Mat4 camera = Mat4::TRS(eye, Quat::LookRotation(target - eye), Vec3::One());
    EXPECT_TRUE(MatNear(view, camera.Inverse(), 1e-5f));

    // Camera on -Z looking at the origin: world right stays right, world up stays up.
    Mat4 v2 = Mat4::LookAt(Vec3{0, 0, -10}, Vec3::Zero(), Vec3::Up());
    // The eye stands 10 behind the plane z = 0, so z becomes 0 + 10.
    EXPECT_TRUE(VecNear(v2.TransformPoint(Vec3{1, 2, 0}), Vec3{1, 2, 10}));

    // Through the projection the target ends up centred with depth into the screen.
    Mat4 clip = Mat4::Perspective(60, 1.5f, 0.1f, 50) * view;
    Vec4 c = clip * Vec4{target, 1};
    EXPECT_GT(c.w, 0);
    Vec3 ndc = clip.TransformPoint(target);
    EXPECT_NEAR(ndc.x, 0, 1e-5f);
    EXPECT_NEAR(ndc.y, 0, 1e-5f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    // The second point lies on the same line of sight, twice as far from the eye.
    EXPECT_LT(ndc.z, clip.TransformPoint(target + (target - eye)).z) << "farther is deeper";
}

TEST(Mat4Test, LookAtWithDegenerateInputsStaysInvertible) {
    // With eye and target in one place there is no direction to look in; the view keeps the
    // world's axes and only moves the eye to the origin.
    Mat4 same = Mat4::LookAt(Vec3{1, 2, 3}, Vec3{1, 2, 3}, Vec3::Up());
    EXPECT_TRUE(MatNear(same, Mat4::Translate(Vec3{-1, -2, -3})));
    // Looking straight down, up is parallel to the line of sight and cannot settle the roll. The
    // checks leave the roll open and ask only for an invertible view with the target 10 ahead.
    Mat4 down = Mat4::LookAt(Vec3{0, 10, 0}, Vec3::Zero(), Vec3::Up());
    Mat4 inv;
    EXPECT_TRUE(down.TryInverse(inv));
    EXPECT_TRUE(VecNear(down.TransformPoint(Vec3::Zero()), Vec3{0, 0, 10}, 1e-5f));
}

} // namespace

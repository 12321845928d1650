/*
 * Pins down the quaternion conventions and the behaviour at awkward inputs. Positive angles follow
 * a left-handed frame with +X right, +Y up and +Z forward, and the early tests fix this along with
 * the product and Euler order that later ones build on. Results are mostly compared as rotations,
 * since q and -q turn vectors alike; exact equality is kept for results that must be handed back
 * unchanged, such as the identity or a reached target. The random tests use fixed seeds, so a
 * failure repeats.
 */
#include "engine/math/Quat.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using engine::Quat;
using engine::Vec3;
using mathtest::IsUnit;
using mathtest::SameRotation;
using mathtest::VecNear;

namespace {

struct AxisCase {
    float degrees;
    Vec3 axis, input, expected;
};

TEST(QuatTest, AngleAxisTurnsAxesByTheWorldConvention) {
    // The 120 degree turn about (1, 1, 1) sends x to y, y to z and z to x, which catches a wrong
    // sign or a missing normalisation of the axis. The full turn must bring an arbitrary vector
    // back to itself.
    const std::vector<AxisCase> cases = {
        {90, Vec3::Up(), Vec3::Forward(), Vec3::Right()},    // yaw right
        {-90, Vec3::Up(), Vec3::Forward(), Vec3::Left()},    // yaw left
        {180, Vec3::Up(), Vec3::Forward(), Vec3::Back()},    // turn around
        {90, Vec3::Right(), Vec3::Up(), Vec3::Forward()},    // pitch
        {90, Vec3::Forward(), Vec3::Right(), Vec3::Up()},    // roll
        {90, Vec3{0, 5, 0}, Vec3::Forward(), Vec3::Right()}, // axis need not be unit
        {120, Vec3{1, 1, 1}, Vec3::Right(), Vec3::Up()},     // cycles the axes
        {360, Vec3::Right(), Vec3{1, 2, 3}, Vec3{1, 2, 3}},
    };
    for (const AxisCase& c : cases) {
        Quat q = Quat::AngleAxis(c.degrees, c.axis);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * c.input, c.expected)) << c.degrees << " deg about " << c.axis;
    }
}

TEST(QuatTest, AngleAxisWithZeroAxisIsIdentity) {
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, ProductAppliesRightOperandFirst) {
    Quat yaw = Quat::AngleAxis(90, Vec3::Up());
    Quat pitch = Quat::AngleAxis(90, Vec3::Right());
    // Pitch turns forward to down, yaw leaves down alone.
    EXPECT_TRUE(VecNear((yaw * pitch) * Vec3::Forward(), Vec3::Down()));
    // Yaw turns forward to right, pitch leaves right alone.
    EXPECT_TRUE(VecNear((pitch * yaw) * Vec3::Forward(), Vec3::Right()));
    // The inverse on the left undoes the rotation that was applied first.
    EXPECT_TRUE(VecNear(yaw.Inverse() * (yaw * Vec3{1, 2, 3}), Vec3{1, 2, 3}));
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
    EXPECT_TRUE(VecNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right()));
    // x before y: forward pitches down first, then yaw cannot move it.
    EXPECT_TRUE(VecNear(Quat::Euler(90, 90, 0) * Vec3::Forward(), Vec3::Down()));
    // z before x: right rolls up first, then pitches forward.
    EXPECT_TRUE(VecNear(Quat::Euler(90, 0, 90) * Vec3::Right(), Vec3::Forward()));
    EXPECT_TRUE(SameRotation(Quat::Euler(Vec3{10, 20, 30}), Quat::Euler(10, 20, 30)));
}

TEST(QuatTest, ToEulerRecoversAnglesInZeroTo360) {
    struct Case {
        Vec3 in, expected;
    };
    // The x inputs stay between -90 and 90, where the angles can be recovered uniquely; beyond
    // that another triple describes the same rotation. Outputs wrap into 0 to 360, so -45 comes
    // back as 315 and 720.5 as 0.5.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-45, 170, -100}, {315, 170, 260}},
        {{80, 300, 359}, {80, 300, 359}},
        {{-89, -1, 720.5f}, {271, 359, 0.5f}},
        {{0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::Euler(c.in);
        Vec3 e = q.ToEuler();
        EXPECT_TRUE(VecNear(e, c.expected, 2e-3f)) << "from " << c.in;
        EXPECT_EQ(q.EulerAngles(), e);
    }
}

TEST(QuatTest, EulerRoundTripHoldsForArbitraryRotations) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        Quat q = Quat{u(rng), u(rng), u(rng), u(rng)}.Normalized();
        Vec3 e = q.ToEuler();
        // The range is half open: an angle that rounds up to 360 fails here even though it is the
        // same rotation as 0.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The angles are not compared with a known answer; rebuilding the rotation from them is
        // what counts.
        EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 1e-4f)) << "angles " << e;
    }
}

TEST(QuatTest, ToEulerAtGimbalLockStillDescribesTheRotation) {
    // With x at 90 or -90, y and z turn about the same line, so only their combination can be
    // recovered and ToEuler puts all of it in y. For x = 90 that is 30 - 20 = 10 degrees of y; for
    // x = -90 it is 30 + 20 = 50.
    for (float x : {90.0f, -90.0f}) {
        Quat q = Quat::Euler(x, 30, 20);
        Vec3 e = q.ToEuler();
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 1e-4f)) << "x " << x << " -> " << e;
    }
}

TEST(QuatTest, FromBasisRecoversTheRotationOfItsAxes) {
    // Random rotations reach every branch of the matrix-to-quaternion conversion.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // Half turns have w near 0 and their whole weight in x, y or z in turn, so a conversion that
    // divides by w would break on them.
    std::vector<Quat> qs = {Quat::AngleAxis(180, Vec3::Right()), Quat::AngleAxis(180, Vec3::Up()),
                            Quat::AngleAxis(180, Vec3::Forward())};
    for (int i = 0; i < 200; ++i)
        qs.push_back(Quat{u(rng), u(rng), u(rng), u(rng)}.Normalized());
    for (Quat q : qs) {
        // The rotated unit axes are the columns of the rotation's matrix, so this is a round trip
        // through a basis.
        Quat back = Quat::FromBasis(q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward());
        EXPECT_TRUE(IsUnit(back));
        EXPECT_TRUE(SameRotation(back, q, 1e-5f)) << q;
    }
}

struct LookCase {
    Vec3 forward, up;
};

TEST(QuatTest, LookRotationFacesForwardWithUpAsCloseAsPossible) {
    // The up hints need not be unit length or perpendicular to forward. For forward (1, 1, 1) and
    // up +Y, removing the forward part leaves (-1/3, 2/3, -1/3), which normalises to about (-0.41,
    // 0.82, -0.41).
    const std::vector<LookCase> cases = {
        {Vec3::Right(), Vec3::Up()},        {Vec3{1, 1, 1}, Vec3::Up()},
        {Vec3{0, -3, 1}, Vec3::Up()},       {Vec3::Back(), Vec3::Up()},
        {Vec3{2, 0, -1}, Vec3{0, 0.2f, 0}}, {Vec3::Forward(), Vec3{1, 1, 0}},
    };
    for (const LookCase& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        Vec3 f = c.forward.Normalized();
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * Vec3::Forward(), f)) << c.forward;
        // Closest up: the hint with its forward part removed.
        Vec3 wantUp = Vec3::ProjectOnPlane(c.up, f).Normalized();
        EXPECT_TRUE(VecNear(q * Vec3::Up(), wantUp)) << c.forward << " up " << c.up;
    }
}

TEST(QuatTest, LookRotationMatchesKnownRotations) {
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Forward()), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Right()), Quat::AngleAxis(90, Vec3::Up())));
    // With no roll in it, this rotation can be rebuilt from its forward vector alone. A z angle
    // would be lost, because the default up hint gives a level result.
    Quat yawPitch = Quat::Euler(25, 37, 0);
    EXPECT_TRUE(SameRotation(Quat::LookRotation(yawPitch * Vec3::Forward()), yawPitch));
    // Here the hint asks for the object's up to point right. A turn of +90 about forward takes up
    // to left, so -90 is needed.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Forward(), Vec3::Right()),
                             Quat::AngleAxis(-90, Vec3::Forward())));
}

TEST(QuatTest, LookRotationDegenerateInputsStayValid) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // The hint is parallel to forward or zero, so it says nothing about roll. Only unit length and
    // the facing direction are checked, which leaves the choice of up open.
    const std::vector<LookCase> cases = {
        {Vec3::Up(), Vec3::Up()},
        {Vec3::Down(), Vec3::Up()},
        {Vec3{0, 4, 0}, Vec3{0, -1, 0}},
        {Vec3{1, 0, 0}, Vec3::Zero()},
    };
    for (const LookCase& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << c.forward;
        EXPECT_TRUE(VecNear(q * Vec3::Forward(), c.forward.Normalized())) << c.forward;
    }
}

TEST(QuatTest, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vec3 from, to;
    };
    // The lengths differ on purpose, as only directions matter. The pair about 0.057 degrees apart
    // and the identical pair test small angles, where the cross product of the two directions
    // almost or wholly vanishes.
    const std::vector<Case> cases = {
        {Vec3::Forward(), Vec3::Right()},   {Vec3{1, 2, 3}, Vec3{-2, 0.5f, 1}},
        {Vec3::Up(), Vec3{0, 1, 0.001f}},   {Vec3{3, 0, 0}, Vec3{0, 0, -0.5f}},
        {Vec3::Forward(), Vec3::Forward()},
    };
    for (const Case& c : cases) {
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * c.from.Normalized(), c.to.Normalized())) << c.from << c.to;
        // Shortest arc: the rotation is exactly the angle between them.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-3f);
    }
}

TEST(QuatTest, FromToRotationHandlesOppositeVectors) {
    // Opposite vectors have a zero cross product, so the axis must come from elsewhere, and any
    // perpendicular one is right. The list covers x, y and z because a fixed helper axis would
    // itself be parallel to one of them. Hence the checks ask for the end direction and a half
    // turn, not for a particular axis.
    const std::vector<Vec3> dirs = {Vec3::Forward(), Vec3::Right(), Vec3::Left(),
                                    Vec3::Up(),      Vec3{1, 2, 3}, Vec3{0, 0, -7}};
    for (Vec3 d : dirs) {
        Quat q = Quat::FromToRotation(d, -d);
        EXPECT_TRUE(IsUnit(q)) << d;
        EXPECT_TRUE(VecNear(q * d.Normalized(), -d.Normalized())) << d;
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), 180.0f, 1e-3f);
    }
}

TEST(QuatTest, FromToRotationWithZeroIsIdentity) {
    // A zero vector has no direction to turn from or to.
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
    EXPECT_EQ(Quat::FromToRotation(Vec3::Up(), Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, SlerpEndPointsMidpointAndConstantSpeed) {
    // The two are 90 degrees apart, so t = 0.25 must give 20 + 22.5 = 42.5. A normalised linear
    // blend would reach only about 41.6 there, which the tolerance of SameRotation can tell apart;
    // at the midpoint both would agree. Unclamped, t = 2 goes on to 20 + 180 = 200.
    Quat a = Quat::AngleAxis(20, Vec3::Up());
    Quat b = Quat::AngleAxis(110, Vec3::Up());
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(65, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.25f), Quat::AngleAxis(42.5f, Vec3::Up())));
    // Clamped versus unclamped beyond the ends.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2), Quat::AngleAxis(200, Vec3::Up())));
}

TEST(QuatTest, SlerpAndLerpTakeTheShorterPath) {
    Quat a = Quat::AngleAxis(-10, Vec3::Up());
    Quat b = Quat::AngleAxis(10, Vec3::Up());
    // The dot product of a and negB is negative, so one of them has to be negated before blending.
    // Without that, the midpoint would be a half turn about up and not the identity.
    Quat negB{-b.x, -b.y, -b.z, -b.w}; // same rotation, other hemisphere
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, negB, 0.5f), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, negB, 0.5f), Quat::Identity()));
    // Going the long way round from 170 to -170 would pass through 0.
    Quat c = Quat::AngleAxis(170, Vec3::Up());
    // These are 20 degrees apart through 180, yet their quaternions have a negative dot product,
    // about -0.98, without being negated by hand.
    Quat d = Quat::AngleAxis(-170, Vec3::Up());
    EXPECT_TRUE(SameRotation(Quat::Slerp(c, d, 0.5f), Quat::AngleAxis(180, Vec3::Up())));
}

TEST(QuatTest, SlerpOfNearlyEqualRotationsStaysUnit) {
    // Slerp's weights divide by the sine of the angle between the inputs, which is almost zero
    // here and could spoil the length.
    Quat a = Quat::AngleAxis(30, Vec3::Right());
    Quat b = Quat::AngleAxis(30.001f, Vec3::Right());
    Quat m = Quat::Slerp(a, b, 0.5f);
    EXPECT_TRUE(IsUnit(m));
    EXPECT_TRUE(SameRotation(m, a));
}

TEST(QuatTest, LerpIsNormalizedAndClamped) {
    Quat a = Quat::Identity();
    Quat b = Quat::AngleAxis(90, Vec3::Forward());
    Quat m = Quat::Lerp(a, b, 0.5f);
    EXPECT_TRUE(IsUnit(m));
    // Symmetric halves of a normalised blend meet at the true midpoint.
    EXPECT_TRUE(SameRotation(m, Quat::AngleAxis(45, Vec3::Forward())));
    // A t beyond 1 stops at b.
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 3), b));
}

TEST(QuatTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quat::Angle(Quat::AngleAxis(30, Vec3::Up()), Quat::AngleAxis(100, Vec3::Up())),
                70.0f, 1e-3f);
    Quat q = Quat::Euler(12, 34, 56);
    // A rotation and its negated quaternion are zero degrees apart.
    EXPECT_NEAR(Quat::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
    // The cosine of half of 0.01 degrees differs from 1 by about 4e-9, less than a float can hold.
    // An angle taken from the arccosine of a float dot product would come out as 0, so this
    // demands a method that stays precise for small angles.
    EXPECT_NEAR(Quat::Angle(q, q * Quat::AngleAxis(0.01f, Vec3::Right())), 0.01f, 1e-4f);
    // The shorter way to a 270 degree turn is 90 degrees back.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(270, Vec3::Up())), 90.0f, 1e-3f);
}

TEST(QuatTest, RotateTowardsStepsWithoutOvershoot) {
    Quat from = Quat::Identity();
    Quat to = Quat::AngleAxis(90, Vec3::Up());
    Quat step = Quat::RotateTowards(from, to, 30);
    EXPECT_TRUE(SameRotation(step, Quat::AngleAxis(30, Vec3::Up())));
    // Exact equality: a step larger than the gap must return the target itself, not an
    // interpolated value close to it.
    EXPECT_EQ(Quat::RotateTowards(from, to, 500), to);
    // A negative step stays put and does not turn away from the target.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, -10), from));
    // With no gap left there is no direction to step in, so this guards against dividing by a zero
    // angle.
    EXPECT_EQ(Quat::RotateTowards(to, to, 5), to);

    // Repeated small steps arrive exactly.
    Quat q = from;
    // Twenty steps of 5 degrees cover 100, more than the 90 needed, so the last ones also check
    // that q rests on the target.
    for (int i = 0; i < 20; ++i)
        q = Quat::RotateTowards(q, to, 5);
    EXPECT_EQ(q, to);
}

} // namespace

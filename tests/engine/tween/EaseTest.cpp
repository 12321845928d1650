/*
 * Checks the easing curves by walking the enum from 0 to kEaseCount - 1: exact ends, values held
 * outside 0..1, agreement with a table of reference values, and names that convert back to the
 * same curve. A new curve needs a row in kSamples, or the static_assert fails.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

// Relies on the enum's values running from 0 without gaps, as the cast does not check the range.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

TEST(Ease, EveryCurveStartsAndEndsExactly) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(EaseName(EaseAt(i)));
        EXPECT_EQ(EvaluateEase(EaseAt(i), 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(EaseAt(i), 1.0f), 1.0f);
        // Outside the range it holds at the ends.
        EXPECT_EQ(EvaluateEase(EaseAt(i), -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(EaseAt(i), 2.0f), 1.0f);
        // Pinning the ends must not hide a jump: just inside, the curve is already there (the
        // steep Circ ends need the closest look).
        EXPECT_NEAR(EvaluateEase(EaseAt(i), 1e-6f), 0.0f, 2e-3f);
        // InCirc is very steep here: one millionth before the end it is still about sqrt(2e-6) =
        // 0.0014 below 1, which the tolerance of 2e-3 just allows.
        EXPECT_NEAR(EvaluateEase(EaseAt(i), 1.0f - 1e-6f), 1.0f, 2e-3f);
    }
}

// Reference values from the textbook formulas, evaluated in double precision.
struct EaseSample {
    Ease ease;
    // 0.5 is where the InOut curves change halves, with 0.2 and 0.7 on either side. Back and
    // Elastic leave the range 0..1, so results must not be clamped: OutBack gives about 1.0877 at
    // 0.5.
    std::array<float, 3> at; // values at t = 0.2, 0.5, 0.7
};

constexpr EaseSample kSamples[] = {
    {Ease::Linear, {0.2000000f, 0.5000000f, 0.7000000f}},
    {Ease::InSine, {0.0489435f, 0.2928932f, 0.5460095f}},
    {Ease::OutSine, {0.3090170f, 0.7071068f, 0.8910065f}},
    {Ease::InOutSine, {0.0954915f, 0.5000000f, 0.7938926f}},
    {Ease::InQuad, {0.0400000f, 0.2500000f, 0.4900000f}},
    {Ease::OutQuad, {0.3600000f, 0.7500000f, 0.9100000f}},
    {Ease::InOutQuad, {0.0800000f, 0.5000000f, 0.8200000f}},
    {Ease::InCubic, {0.0080000f, 0.1250000f, 0.3430000f}},
    {Ease::OutCubic, {0.4880000f, 0.8750000f, 0.9730000f}},
    {Ease::InOutCubic, {0.0320000f, 0.5000000f, 0.8920000f}},
    {Ease::InQuart, {0.0016000f, 0.0625000f, 0.2401000f}},
    {Ease::OutQuart, {0.5904000f, 0.9375000f, 0.9919000f}},
    {Ease::InOutQuart, {0.0128000f, 0.5000000f, 0.9352000f}},
    {Ease::InQuint, {0.0003200f, 0.0312500f, 0.1680700f}},
    {Ease::OutQuint, {0.6723200f, 0.9687500f, 0.9975700f}},
    {Ease::InOutQuint, {0.0051200f, 0.5000000f, 0.9611200f}},
    {Ease::InExpo, {0.0039062f, 0.0312500f, 0.1250000f}},
    {Ease::OutExpo, {0.7500000f, 0.9687500f, 0.9921875f}},
    {Ease::InOutExpo, {0.0078125f, 0.5000000f, 0.9687500f}},
    {Ease::InCirc, {0.0202041f, 0.1339746f, 0.2858572f}},
    {Ease::OutCirc, {0.6000000f, 0.8660254f, 0.9539392f}},
    {Ease::InOutCirc, {0.0417424f, 0.5000000f, 0.9000000f}},
    {Ease::InElastic, {-0.0019531f, -0.0156250f, 0.1250000f}},
    {Ease::OutElastic, {1.1250000f, 1.0156250f, 1.0039062f}},
    {Ease::InOutElastic, {-0.0039062f, 0.5000000f, 0.9760611f}},
    {Ease::InBack, {-0.0464506f, -0.0876975f, 0.0928677f}},
    {Ease::OutBack, {0.7058022f, 1.0876975f, 1.0801995f}},
    {Ease::InOutBack, {-0.0925557f, 0.5000000f, 1.0788335f}},
    {Ease::InBounce, {0.0600000f, 0.2343750f, 0.3193750f}},
    {Ease::OutBounce, {0.3025000f, 0.7656250f, 0.9306250f}},
    {Ease::InOutBounce, {0.1137500f, 0.5000000f, 0.9550000f}},
};

TEST(Ease, MatchesReferenceValues) {
    static_assert(std::size(kSamples) == kEaseCount, "one row per curve");
    // Must keep the order of the values in EaseSample::at.
    constexpr float kTimes[] = {0.2f, 0.5f, 0.7f};
    for (const EaseSample& s : kSamples) {
        SCOPED_TRACE(EaseName(s.ease));
        // The table is rounded to seven decimals, an error of at most 5e-8, so the tolerance of
        // 2e-6 is there mainly for float arithmetic.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(EvaluateEase(s.ease, kTimes[i]), s.at[i], 2e-6f) << "t=" << kTimes[i];
    }
}

TEST(Ease, NamesRoundTripExactly) {
    for (int i = 0; i < kEaseCount; ++i)
        EXPECT_EQ(EaseFromName(EaseName(EaseAt(i))), EaseAt(i));
    EXPECT_STREQ(EaseName(Ease::InOutBounce), "InOutBounce");
    // Matching is exact: a different case or a trailing space gives no curve, not a default one.
    EXPECT_FALSE(EaseFromName("outquad"));
    EXPECT_FALSE(EaseFromName("OutQuad "));
    EXPECT_FALSE(EaseFromName(""));
}

} // namespace
} // namespace engine

/*
 * Checks the colour constants, blending, clamping and the channel-by-channel product.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using engine::Color;

namespace {

TEST(ColorTest, ConstantsAndLerp) {
    EXPECT_EQ(Color::White(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Color::Clear().a, 0);
    EXPECT_EQ(Color::Red().a, 1) << "solid colours are opaque";

    // A quarter of the way from 0 to 1 is 0.25; both ends are opaque, so alpha stays 1.
    Color mid = Color::Lerp(Color::Black(), Color::White(), 0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 1);
    // Fading out blends alpha too.
    EXPECT_FLOAT_EQ(Color::Lerp(Color::Blue(), Color::Clear(), 0.5f).a, 0.5f);
    // Lerp clamps; LerpUnclamped does not.
    EXPECT_EQ(Color::Lerp(Color::Red(), Color::Green(), 2), Color::Green());
    EXPECT_FLOAT_EQ(Color::LerpUnclamped(Color::Black(), Color::Red(), 2).r, 2);
    // Alpha is cut to 0..1 like the rest: 3 becomes 1.
    EXPECT_EQ((Color{2, -1, 0.5f, 3}).Clamped(), (Color{1, 0, 0.5f, 1}));
    EXPECT_EQ((Color::White() * Color{0.5f, 0.25f, 1, 0.5f}), (Color{0.5f, 0.25f, 1, 0.5f}));
}

} // namespace

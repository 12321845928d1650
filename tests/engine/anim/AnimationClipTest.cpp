/*
 * Checks how a track turns a time into a value: linear blending between neighbouring keys, and the
 * nearest end key outside their range. The clip itself isn't played here; tracks are built by hand
 * and sampled directly.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine::testing {
namespace {

TEST(AnimationTrackTest, InterpolatesBetweenKeysAndHoldsOutside) {
    AnimationTrack track{
        "A", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {10, -20, 4}}, {3, {10, 0, 0}}}};
    // Time 0.5 is halfway to {10, -20, 4}, giving {5, -10, 2}; time 2 is halfway between the keys
    // at 1 and 3, giving {10, -10, 2}. NaN compares false with every key time, and must still
    // yield the first key.
    const struct {
        float time;
        Vec3 expected;
    } cases[] = {
        {-1, {0, 0, 0}},     {0, {0, 0, 0}},
        {0.5f, {5, -10, 2}}, {1, {10, -20, 4}},
        {2, {10, -10, 2}},   {3, {10, 0, 0}},
        {50, {10, 0, 0}},    {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const Vec3 v = track.Sample(c.time);
        EXPECT_FLOAT_EQ(v.x, c.expected.x);
        EXPECT_FLOAT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.z, c.expected.z);
    }
}

TEST(AnimationTrackTest, FewKeysAndKeysSharingATime) {
    const AnimationTrack none{"", AnimatedProperty::LocalScale, {}};
    EXPECT_EQ(none.Sample(0.3f), Vec3{});

    const AnimationTrack one{"", AnimatedProperty::LocalScale, {{2, {1, 2, 3}}}};
    for (float t : {-5.0f, 2.0f, 9.0f})
        EXPECT_EQ(one.Sample(t), (Vec3{1, 2, 3}));

    // Two keys at one time make a jump: just before it the blend toward the first, from it on
    // the second.
    const AnimationTrack jump{"",
                              AnimatedProperty::LocalEuler,
                              {{0, {0, 0, 0}}, {1, {90, 0, 0}}, {1, {-90, 0, 0}}, {2, {0, 0, 0}}}};
    // Halfway from 0 to 90 is 45, while 1.5 starts from the second key, so halfway from -90 to 0
    // is -45.
    EXPECT_FLOAT_EQ(jump.Sample(0.5f).x, 45);
    EXPECT_FLOAT_EQ(jump.Sample(1).x, -90);
    EXPECT_FLOAT_EQ(jump.Sample(1.5f).x, -45);
}

} // namespace
} // namespace engine::testing

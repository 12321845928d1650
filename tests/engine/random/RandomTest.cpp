/*
 * Checks the static Random generator: its raw sequence, its float and int ranges, and draws set
 * aside on a stream of their own. The generator is shared by the whole process, so a test that
 * depends on particular draws calls Seed first, and the result then follows from the seed and the
 * number of draws since. Float ranges include both ends, while int ranges leave out the maximum.
 * The statistical tests use fixed seeds too, so they give the same result on each run.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

using engine::Random;

namespace {

// Seeds whose first draw has all 24 top bits clear / set, found by search.
constexpr std::uint64_t kSeedFirstValueZero = 7926344;
constexpr std::uint64_t kSeedFirstValueOne = 72881006;

// Pins the exact generator. A change to the algorithm, the stream or the seeding step would alter
// every seeded sequence, and this test shows it at the first differing value.
TEST(RandomTest, MatchesPcg32ReferenceSequence) {
    // Published PCG32 output for seed 42 on stream 54.
    Random::Seed(42);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                      0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected) {
        EXPECT_EQ(Random::NextUInt(), e);
    }
}

TEST(RandomTest, SameSeedRepeatsAndDifferentSeedsDiffer) {
    // Seeds and takes all 16 draws in one call, so the order in which EXPECT_EQ evaluates its two
    // arguments does not matter.
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<std::uint32_t> v;
        for (int i = 0; i < 16; ++i) {
            v.push_back(Random::NextUInt());
        }
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomTest, ValueReachesBothEnds) {
    // Only the first draw after seeding has the bits searched for, so nothing may draw between
    // Seed and Value.
    Random::Seed(kSeedFirstValueZero);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::Seed(kSeedFirstValueOne);
    EXPECT_EQ(Random::Value(), 1.0f);
}

TEST(RandomTest, FloatRangeReachesBothEndsExactly) {
    // The spans are chosen for rounding: min + (max - min) * 1 need not give exactly max in float.
    // The last pair is reversed and still runs from its first bound to its second.
    const float bounds[][2] = {{-3.7f, 12.1f}, {0.1f, 0.3f}, {-1e30f, 1e30f}, {5.0f, -2.0f}};
    for (const auto& b : bounds) {
        Random::Seed(kSeedFirstValueZero);
        EXPECT_EQ(Random::Range(b[0], b[1]), b[0]);
        Random::Seed(kSeedFirstValueOne);
        EXPECT_EQ(Random::Range(b[0], b[1]), b[1]);
    }
}

TEST(RandomTest, FloatRangeStaysInsideAndSpreads) {
    Random::Seed(3);
    // Both start far outside the range, so the first draw replaces them. Of 20000 draws over a
    // width of 8, about 25 fall within 0.01 of each end.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(-2.0f, 6.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 5.99f);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
    Random::Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Int arguments pick the overload that excludes max. Five values over 2000 draws come up
        // about 400 times each, so a gap in the set means a value cannot be reached.
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

// No seed is needed, because an empty, reversed or one-value range has one possible answer
// whatever is drawn.
TEST(RandomTest, IntRangeDegenerateBoundsReturnMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Random::Range(4, 5), 4);
}

TEST(RandomTest, IntRangeFullWidthDoesNotOverflow) {
    Random::Seed(5);
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which fits an unsigned 32-bit value but not an int. The lower
        // bound needs no check, since no int is below INT_MIN.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, IntRangeIsUnbiasedForLargeSpans) {
    // Span 3 * 2^30: a plain modulo would put half of all draws in the lowest third.
    const int min = INT_MIN;
    const int max = 1 << 30; // INT_MIN + 3 * 2^30
    // A 32-bit draw has 4 * 2^30 values; modulo 3 * 2^30, the last quarter would wrap onto the
    // lowest third and give it 2 of 4 parts.
    const int firstThirdEnd = INT_MIN + (1 << 30);
    Random::Seed(99);
    int low = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        if (Random::Range(min, max) < firstThirdEnd) {
            ++low;
        }
    }
    double fraction = static_cast<double>(low) / n;
    // The standard deviation of the fraction is about 0.003 at 30000 draws, so 0.02 leaves ample
    // room and still tells 1/3 from the 1/2 of a plain modulo.
    EXPECT_NEAR(fraction, 1.0 / 3.0, 0.02);
}

// Draws set aside do not move the global sequence, and the aside stream goes on from where it
// stopped, the same from the same seed.
TEST(RandomTest, DrawsAsideLeaveTheGlobalSequenceWhereItWas) {
    Random::Seed(7);
    const std::uint32_t first = Random::NextUInt();
    const std::uint32_t second = Random::NextUInt();

    Random::Seed(7);
    EXPECT_EQ(Random::NextUInt(), first);
    Random::Stream sparks{42};
    std::vector<std::uint32_t> aside;
    for (int use = 0; use < 2; ++use) {
        // While scope lives, NextUInt draws from sparks; when it ends, the global sequence is
        // current again.
        Random::Aside scope(sparks);
        aside.push_back(Random::NextUInt());
        aside.push_back(Random::NextUInt());
    }
    EXPECT_EQ(Random::NextUInt(), second);
    EXPECT_NE(aside[0], aside[2]) << "the second use goes on, it does not start again";

    Random::Stream again{42};
    // The third value compared was drawn in the second use above, so this also shows that the
    // break between uses left no gap in the stream.
    Random::Aside scope(again);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Random::NextUInt(), aside[static_cast<std::size_t>(i)]);
}

} // namespace

/*
 * Checks the generator in two ways: draw by draw against a second implementation written out
 * below, and against fixed opening values for chosen seeds. Generator and reference start from the
 * same seed and advance together, so one draw too many or too few on either side shows up as a
 * mismatch. Bounded draws are recomputed from the reference's raw values, and unseeded generators
 * are replayed through the global random seed.
 */
#include "game/util/SubtractiveRandom.h"

#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using game::SubtractiveRandom;

namespace {

// Second, deliberately plain rendering of the recurrence: 64-bit arithmetic, reduced to a
// signed 32-bit value after every subtraction as the saved sequences require.
class ReferenceGenerator {
public:
    explicit ReferenceGenerator(std::int64_t seed) {
        const std::int64_t m = 2147483647;
        // The sign of a seed is dropped, so 1 and -1 give the same sequence. INT32_MIN has no
        // positive 32-bit counterpart and takes m instead.
        std::int64_t a = seed == INT32_MIN ? m : (seed < 0 ? -seed : seed);
        // Turns negative for seeds above 161803398; the seeds 161803398 and 161803399 in the first
        // test give 0 and -1 here.
        std::int64_t mj = 161803398 - a;
        s_[55] = mj;
        std::int64_t mk = 1;
        for (int i = 1; i <= 54; ++i) {
            // 21 and 55 share no factor, so i from 1 to 54 reaches each slot from 1 to 54 once, in
            // the order 21, 42, 8 and so on. Slot 55 is already filled and slot 0 stays unused.
            int ii = (21 * i) % 55;
            s_[ii] = mk;
            mk = To32(mj - mk);
            if (mk < 0) {
                mk += m;
            }
            mj = s_[ii];
        }
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= 55; ++i) {
                // Works in place and upward: from i = 25 on, the partner index starts again at 1
                // and reads entries this pass has already changed. Another order would give
                // another table.
                s_[i] = To32(s_[i] - s_[1 + (i + 30) % 55]);
                if (s_[i] < 0) {
                    s_[i] = To32(s_[i] + m);
                }
            }
        }
    }

    std::int64_t Next() {
        const std::int64_t m = 2147483647;
        // Both cursors run from 1 to 55 and skip slot 0. The first draw uses slots 1 and 22, and
        // the distance between them stays the same around the ring.
        inext_ = inext_ == 55 ? 1 : inext_ + 1;
        inextp_ = inextp_ == 55 ? 1 : inextp_ + 1;
        std::int64_t r = To32(s_[inext_] - s_[inextp_]);
        // Keeps the result below INT32_MAX, the upper limit the tests assert.
        if (r == m) {
            r = m - 1;
        }
        if (r < 0) {
            r += m;
        }
        // The adjusted value is stored, not the raw difference, so both corrections above feed
        // into later draws.
        s_[inext_] = r;
        return r;
    }

private:
    static std::int64_t To32(std::int64_t v) {
        // Keeps the low 32 bits and reads them as signed: 2147483648 becomes -2147483648, and
        // -2147483649 becomes 2147483647.
        std::int64_t low = v & 0xFFFFFFFFLL;
        return low >= 0x80000000LL ? low - 0x100000000LL : low;
    }

    std::int64_t s_[56] = {};
    int inext_ = 0;
    int inextp_ = 21;
};

TEST(SubtractiveRandomTest, MatchesReferenceRecurrenceForManyDraws) {
    for (int seed : {0, 1, -1, INT32_MIN, INT32_MAX, 42, -987654321, 161803398, 161803399}) {
        SubtractiveRandom generator(seed);
        ReferenceGenerator reference(seed);
        // Enough draws to cycle through the 55-entry table several times.
        for (int i = 0; i < 1000; ++i) {
            int value = generator.Next();
            ASSERT_EQ(value, reference.Next()) << "seed " << seed << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, INT32_MAX);
        }
    }
}

TEST(SubtractiveRandomTest, KnownOpeningValues) {
    // Sequences that saved seeds already rely on.
    struct Case {
        int seed;
        std::vector<int> values;
    };
    const Case cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829, 1200195957}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072, 929393559}},
        {-1, {534011718, 237820880, 1002897798, 1657007234, 1412011072, 929393559}},
        // INT32_MIN seeds as INT32_MAX does; the seeding wraps at 32 bits for both.
        {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
        {INT32_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
    };
    for (const Case& c : cases) {
        SubtractiveRandom generator(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            got.push_back(generator.Next());
        }
        EXPECT_EQ(got, c.values) << "seed " << c.seed;
    }
}

TEST(SubtractiveRandomTest, BoundedDrawScalesTheRawValue) {
    SubtractiveRandom bounded(2024);
    ReferenceGenerator reference(2024);
    const int bounds[][2] = {{0, 10}, {-5, 5}, {100, 101}, {INT32_MIN, INT32_MAX}, {-1000, 7}};
    for (int round = 0; round < 200; ++round) {
        for (const auto& b : bounds) {
            auto raw = static_cast<double>(reference.Next());
            // The width is taken in double because INT32_MAX - INT32_MIN does not fit an int. The
            // cast truncates before the minimum is added: for {-5, 5} and a fraction of 0.25, 2.5
            // becomes 2 and the result is -3.
            auto expected =
                static_cast<std::int64_t>(raw / 2147483647.0 * (static_cast<double>(b[1]) - b[0])) +
                b[0];
            int value = bounded.Next(b[0], b[1]);
            ASSERT_EQ(value, expected);
            ASSERT_GE(value, b[0]);
            ASSERT_LT(value, b[1]);
        }
    }
}

TEST(SubtractiveRandomTest, EqualBoundsReturnMinButStillAdvance) {
    SubtractiveRandom a(9), b(9);
    EXPECT_EQ(a.Next(7, 7), 7);
    // Discards one raw draw, so the generators agree below only if the equal-bounds call also used
    // up exactly one.
    b.Next();
    EXPECT_EQ(a.Next(), b.Next());
}

TEST(SubtractiveRandomTest, UnseededProducesValidValuesAndReplaysWithTheGlobalSeed) {
    engine::Random::Seed(77);
    SubtractiveRandom first = SubtractiveRandom::Unseeded();
    // Seeding again puts the global sequence back to the same point, so the second unseeded
    // generator starts as the first did.
    engine::Random::Seed(77);
    SubtractiveRandom again = SubtractiveRandom::Unseeded();
    EXPECT_EQ(first.Next(), again.Next());
    SubtractiveRandom generator = SubtractiveRandom::Unseeded();
    for (int i = 0; i < 100; ++i) {
        int v = generator.Next(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
    }
}

} // namespace

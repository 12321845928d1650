/*
 * Checks how BalanceSystem::RebalanceModel turns a level's pins and a seed into scores. A running
 * value e starts from a draw between the given bounds, grows with enemy-adds and multipliers, and
 * is then spent by the enemies down to 1. Some tests fix exact numbers with a known seed, while
 * others run many seeds and check ranges and sums. Play acts as an independent judge: it attacks
 * the pins in solving order and reports whether the hero survives and with how much. Which pin of
 * a kind gets which score is left open, so such scores are compared as sorted lists.
 */
#include "game/level/BalanceSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Pin = LevelModel::PinModel;
using K = PinType;

// Found with a scratch search over seeds from 1 up (the first hit): its generator starts
// with Next(50, 100) = 60, Next(1, 10) = 4 and Next(1, 115) = 9.
constexpr int kSeed = 51771;

// Pins of the given kinds, each with its own position, every third one crowned, and a score
// the balancer must overwrite.
LevelModel Level(const std::vector<PinType>& kinds, int firstPinIndex = 0) {
    // The index is stored unchecked, so a test can also build a level whose entry pin does not
    // exist.
    LevelModel m;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto f = static_cast<float>(i);
        // Crowns fall on indexes 1, 4, 7 and so on. The distinct positions let a later comparison
        // notice pins that were swapped or dropped.
        m.Pins.push_back(Pin{LevelModel::Vec3(f, -f, 2 * f), kinds[i], -1000, i % 3 == 1});
    }
    m.FirstPinIndex = firstPinIndex;
    m.CameraShift = LevelModel::Vec3(0, 10, -5);
    return m;
}

std::vector<PinType> Repeat(PinType kind, int n) {
    return std::vector<PinType>(static_cast<std::size_t>(n), kind);
}

std::vector<PinType> Join(std::initializer_list<std::vector<PinType>> parts) {
    std::vector<PinType> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Scores of the pins of `kind` other than the entry pin, ascending.
std::vector<int> ScoresOf(const LevelModel& m, PinType kind) {
    // The entry pin is left out because it is scored apart: counted here, its 60 would show up
    // among the zeros of the other neutral pins.
    std::vector<int> scores;
    for (std::size_t i = 0; i < m.Pins.size(); ++i)
        if (m.Pins[i].Type == kind && static_cast<int>(i) != m.FirstPinIndex)
            scores.push_back(m.Pins[i].Score);
    std::sort(scores.begin(), scores.end());
    return scores;
}

int EntryScore(const LevelModel& m) {
    // The index is not checked, so this needs a level whose entry pin exists.
    return m.Pins[static_cast<std::size_t>(m.FirstPinIndex)].Score;
}

// Everything but the scores.
void ExpectSameLayout(LevelModel a, LevelModel b) {
    // Both levels are taken by value, so clearing the scores does not touch the caller's models.
    for (Pin& pin : a.Pins)
        pin.Score = 0;
    for (Pin& pin : b.Pins)
        pin.Score = 0;
    EXPECT_EQ(a, b);
}

struct Outcome {
    // Once false it stays false, though the play goes on and the hero's value keeps changing.
    bool won = true;
    std::int64_t hero = 0;
};

// Plays a level whose entry pin is neutral in solving order: the entry, the other neutral
// pins, enemy-adds from the weakest up, x3, x2, then the enemies (any order works for them).
Outcome Play(const LevelModel& m) {
    Outcome out;
    auto attack = [&](PinType kind, std::int64_t points) {
        switch (kind) {
        case PinType::Neutral:
            out.hero += points;
            break;
        case PinType::Enemy:
            // The hero must be strictly stronger: 60 against 60 loses, 60 against 59 wins with 1
            // left.
            out.won = out.won && out.hero > points;
            out.hero -= points;
            break;
        case PinType::EnemyAdd:
            // An enemy-add has to be beaten like an enemy, but its points are then gained: 60
            // against 56 gives 116.
            out.won = out.won && out.hero > points;
            out.hero += points;
            break;
        case PinType::MultX2:
            out.hero *= 2;
            break;
        case PinType::MultX3:
            out.hero *= 3;
            break;
        }
    };
    attack(PinType::Neutral, EntryScore(m));
    // Gains come before losses. Enemies are sized for the value after all multipliers, so meeting
    // them earlier could lose a level that can be won.
    for (PinType kind : {K::Neutral, K::EnemyAdd, K::MultX3, K::MultX2, K::Enemy})
        for (int points : ScoresOf(m, kind))
            attack(kind, points);
    return out;
}

TEST(BalanceSystemTest, WorkedExample) {
    LevelModel m = Level({K::Neutral, K::Enemy, K::EnemyAdd, K::MultX2, K::Enemy});
    // Kept so that the end of the test can show that nothing but scores changed.
    const LevelModel before = m;
    BalanceSystem().RebalanceModel(m, 50, 100, kSeed);
    EXPECT_EQ(m.Pins[0].Score, 60);
    EXPECT_EQ(m.Pins[2].Score, 56); // 60 - 4; the running value becomes 116
    EXPECT_EQ(m.Pins[3].Score, 0);  // 232 after it
    // One enemy draws 9 from [1, 115), leaving 223; the last takes all but 1.
    EXPECT_EQ(ScoresOf(m, K::Enemy), (std::vector<int>{9, 222}));
    ExpectSameLayout(m, before);
}

TEST(BalanceSystemTest, EntryPinAloneGetsTheStartingValue) {
    // Negative and extreme seeds are included, since the start value must stay in its range for
    // them too.
    for (int seed : {kSeed, 1, 2, 99, 123456789, -7, INT_MIN, INT_MAX}) {
        LevelModel m = Level({K::Neutral});
        BalanceSystem().RebalanceModel(m, 50, 100, seed);
        EXPECT_GE(m.Pins[0].Score, 50) << seed;
        EXPECT_LT(m.Pins[0].Score, 100) << seed;
        if (seed == kSeed) {
            EXPECT_EQ(m.Pins[0].Score, 60);
        }
        // Equal bounds leave a single value, and a second balancing replaces the score from the
        // first.
        BalanceSystem().RebalanceModel(m, 70, 70, seed);
        EXPECT_EQ(m.Pins[0].Score, 70) << seed;
    }
}

TEST(BalanceSystemTest, WithoutEnemiesEachEnemyAddIsJustBelowTheRunningValue) {
    const LevelModel shape = Level({K::Neutral, K::EnemyAdd, K::MultX3, K::EnemyAdd, K::Neutral,
                                    K::EnemyAdd, K::MultX2, K::Neutral});
    for (int seed = 1; seed <= 100; ++seed) {
        LevelModel m = shape;
        BalanceSystem().RebalanceModel(m, 50, 100, seed);
        for (PinType zero : {K::Neutral, K::MultX2, K::MultX3})
            for (int score : ScoresOf(m, zero))
                EXPECT_EQ(score, 0) << seed;
        // Repeats the balancer's running value. Ascending order is the order in which the scores
        // were given: from 60 a first score of 51 gives 111, so the next is at least 102.
        int e = EntryScore(m);
        for (int score : ScoresOf(m, K::EnemyAdd)) {
            EXPECT_GE(e - score, 1) << seed;
            EXPECT_LE(e - score, 9) << seed;
            e += score;
        }
        EXPECT_TRUE(Play(m).won) << seed;
    }
}

TEST(BalanceSystemTest, EachDrawReachesBothEndsOfItsRangeAndNoFurther) {
    // Over many seeds: the start value spans 50..99, an enemy-add sits 1..9 below it, and the
    // first of two enemies (always the weaker) gets 1..e / 2 - 2 of the value e it meets.
    std::set<int> starts, gaps, firstEnemyGaps;
    for (int seed = 1; seed <= 400; ++seed) {
        LevelModel m = Level({K::Neutral, K::EnemyAdd, K::Enemy, K::Enemy});
        BalanceSystem().RebalanceModel(m, 50, 100, seed);
        const int start = m.Pins[0].Score;
        const int e = start + m.Pins[1].Score;
        // Either pin may be the one scored first, so it is found by size. With e = 116 the first
        // gets at most 56, which leaves at least 59 for the other.
        const int firstEnemy = std::min(m.Pins[2].Score, m.Pins[3].Score);
        starts.insert(start);
        gaps.insert(start - m.Pins[1].Score);
        firstEnemyGaps.insert(e / 2 - 2 - firstEnemy); // 0 at the top of its range
        EXPECT_GE(firstEnemy, 1) << seed;
        // Together the two take all but 1, whatever the first one drew.
        EXPECT_EQ(m.Pins[2].Score + m.Pins[3].Score, e - 1) << seed;
    }
    // A set is sorted, so its first and last elements are the lowest and highest start values
    // seen.
    EXPECT_EQ(*starts.begin(), 50);
    EXPECT_EQ(*starts.rbegin(), 99);
    EXPECT_EQ(gaps, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A score above the top of the range would give a negative gap and come first, so 0 here means
    // that the top is reached and not passed.
    EXPECT_EQ(*firstEnemyGaps.begin(), 0);
}

TEST(BalanceSystemTest, ASingleEnemyTakesAllButOne) {
    for (int seed : {kSeed, 3, 4242}) {
        LevelModel m = Level({K::Neutral, K::MultX2, K::Enemy, K::MultX3});
        BalanceSystem().RebalanceModel(m, 50, 100, seed);
        // Both multipliers count, even the one listed after the enemy: a start of 60 becomes 360
        // and the enemy gets 359.
        EXPECT_EQ(m.Pins[2].Score, 6 * m.Pins[0].Score - 1) << seed;
    }
}

TEST(BalanceSystemTest, SameSeedSameScoresForEachKind) {
    const LevelModel shape = Level(Join({{K::Neutral, K::Neutral, K::MultX2, K::MultX3},
                                         Repeat(K::EnemyAdd, 4),
                                         Repeat(K::Enemy, 7),
                                         {K::Neutral, K::MultX2}}));
    // Two separate copies of one shape, so the second run cannot build on the scores of the first.
    LevelModel a = shape;
    LevelModel b = shape;
    BalanceSystem().RebalanceModel(a, 50, 100, 2024);
    BalanceSystem().RebalanceModel(b, 50, 100, 2024);
    EXPECT_EQ(EntryScore(a), EntryScore(b));
    for (PinType kind : EnumValues<PinType>::values)
        EXPECT_EQ(ScoresOf(a, kind), ScoresOf(b, kind)) << PinTypeName(kind);
}

TEST(BalanceSystemTest, AnEntryPinThatIsNotNeutralIsScoredByItsKind) {
    struct Case {
        std::vector<PinType> kinds;
        int first;
        // The start value is drawn even if no pin shows it. A lone enemy gets 60 - 1 = 59, and
        // behind an x2 entry it gets 120 - 1 = 119.
        std::vector<int> scores; // with e = 60 and the enemy-add draw 4
    };
    const Case cases[] = {
        {{K::Enemy, K::Neutral}, 0, {59, 0}},
        {{K::Neutral, K::Enemy, K::Neutral}, 1, {0, 59, 0}},
        {{K::EnemyAdd, K::Neutral}, 0, {56, 0}},
        {{K::MultX2, K::Enemy}, 0, {0, 119}},
        {{K::Enemy, K::MultX3}, 1, {179, 0}},
    };
    for (const Case& c : cases) {
        LevelModel m = Level(c.kinds, c.first);
        BalanceSystem().RebalanceModel(m, 50, 100, kSeed);
        // Collected in pin order, not sorted, because each case has at most one score that is not
        // zero and its place matters.
        std::vector<int> scores;
        for (const Pin& pin : m.Pins)
            scores.push_back(pin.Score);
        EXPECT_EQ(scores, c.scores) << "entry " << c.first << " of " << c.kinds.size();
    }
}

TEST(BalanceSystemTest, EntryIndexOutsideThePinsThrowsAndChangesNothing) {
    struct Case {
        int pins;
        int first;
    };
    // Covers below zero, one past the end and far past it. With no pins at all, even index 0 is
    // outside.
    for (Case c : {Case{3, -1}, Case{3, 3}, Case{3, 7}, Case{0, 0}}) {
        LevelModel m = Level(Repeat(K::Neutral, c.pins), c.first);
        const LevelModel before = m;
        try {
            BalanceSystem().RebalanceModel(m, 50, 100, kSeed);
            ADD_FAILURE() << "no error for index " << c.first;
        } catch (const std::out_of_range& error) {
            // The message must name both the bad index and the number of pins.
            const std::string message = error.what();
            EXPECT_NE(message.find(std::to_string(c.first)), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(c.pins) + " pins"), std::string::npos) << message;
        }
        // The scores must still be -1000, so the index has to be checked before any pin is
        // written.
        EXPECT_EQ(m, before);
    }
}

TEST(BalanceSystemTest, ValuesWrapAt32BitsWhenMultipliersOverflow) {
    LevelModel m = Level(Join({{K::Neutral}, Repeat(K::MultX3, 20), {K::Enemy}}));
    BalanceSystem().RebalanceModel(m, 50, 100, kSeed);
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined. 60 times
    // 3 to the 20th is about 209 billion, far beyond 32 bits.
    std::uint32_t e = 60;
    for (int i = 0; i < 20; ++i)
        e *= 3u;
    EXPECT_EQ(m.Pins.back().Score, static_cast<int>(e - 1u));
}

TEST(BalanceSystemTest, CrowdsOfEnemiesStillScoreAtLeastOneEach) {
    // With 120 enemies the running value falls below the number left, the draw bound below
    // zero, and only the last enemy (who takes what is left) can end up under 1.
    struct Case {
        int enemies;
        int allowedBelowOne;
    };
    // The start value is at most 99, so 120 enemies always outnumber it, while 40 never do.
    for (Case c : {Case{40, 0}, Case{120, 1}}) {
        for (int seed = 1; seed <= 50; ++seed) {
            LevelModel m = Level(Join({{K::Neutral}, Repeat(K::Enemy, c.enemies)}));
            BalanceSystem().RebalanceModel(m, 50, 100, seed);
            const std::vector<int> enemies = ScoresOf(m, K::Enemy);
            EXPECT_LE(std::count_if(enemies.begin(), enemies.end(), [](int s) { return s < 1; }),
                      c.allowedBelowOne)
                << c.enemies << " enemies, seed " << seed;
            std::int64_t sum = 0;
            for (int score : enemies)
                sum += score;
            // The sum holds even when the last score is below 1, because the last enemy takes
            // exactly what is left over 1.
            EXPECT_EQ(sum, EntryScore(m) - 1) << c.enemies << " enemies, seed " << seed;
        }
    }
}

TEST(BalanceSystemTest, EveryBalancedLevelIsWonWithOneLeft) {
    struct Shape {
        std::vector<PinType> kinds;
        // Must point at a neutral pin, since Play treats the entry as a plain gain.
        int first;
    };
    const Shape shapes[] = {
        {{K::Neutral, K::Enemy}, 0},
        {{K::Neutral, K::EnemyAdd, K::MultX2}, 0},
        {{K::Neutral, K::EnemyAdd, K::Enemy, K::Enemy, K::MultX2}, 0},
        {{K::Enemy, K::Neutral, K::Neutral, K::EnemyAdd, K::MultX3, K::Enemy, K::Enemy, K::MultX2,
          K::EnemyAdd, K::Enemy},
         1},
        {Join({Repeat(K::EnemyAdd, 3),
               {K::Neutral, K::MultX3, K::MultX3, K::MultX2},
               Repeat(K::Enemy, 8)}),
         3},
        {Join({{K::Neutral}, Repeat(K::Enemy, 25)}), 0},
    };
    for (const Shape& shape : shapes) {
        const LevelModel before = Level(shape.kinds, shape.first);
        // Without enemies nothing brings the value down to 1, so for such a shape only the win is
        // checked.
        const bool hasEnemies = std::count(shape.kinds.begin(), shape.kinds.end(), K::Enemy) > 0;
        for (int seed = 1; seed <= 200; ++seed) {
            LevelModel m = before;
            BalanceSystem().RebalanceModel(m, 50, 100, seed);
            Outcome out = Play(m);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " +
                         std::to_string(shape.kinds.size()) + " pins");
            EXPECT_TRUE(out.won);
            if (hasEnemies) {
                // The enemies' scores add up to one less than the value that the hero brings to
                // them.
                EXPECT_EQ(out.hero, 1);
            }
            ExpectSameLayout(m, before);
        }
    }
}

} // namespace
} // namespace game

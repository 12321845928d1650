/*
 * Tests helpers for lists, enums and maps. Random picks are checked by seeding the global source,
 * drawing an index by hand, then seeding it again and calling the helper, which must land on the
 * same index. Shuffle takes its own seed instead, with 0 meaning the clock, and returns a new
 * list. Empty lists and indexes out of range give a default value rather than an error.
 */
#include "game/util/DictionaryExtentions.h"
#include "game/util/EnumExtentions.h"
#include "game/util/ListExtentions.h"

#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The values make three orders differ: as declared, as listed in EnumValues, and by number, which
// is Circle -3, Star 4, Square 10.
enum class Shape { Square = 10, Circle = -3, Star = 4 };

} // namespace

// Listed out of value order on purpose.
template <> struct game::EnumValues<Shape> {
    // A specialisation has to be declared in a namespace that encloses its template, so the
    // unnamed namespace is closed before it and opened again after.
    static constexpr std::array values{Shape::Square, Shape::Circle, Shape::Star};
};

namespace {

using game::DictionaryExtentions;
using game::EnumExtentions;
using game::ListExtentions;

// The values are distinct and ascending, so sorting a shuffled copy gives this list back only if
// nothing was lost or doubled.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ListShuffleTest, SameSeedSameOrderAndInputUntouched) {
    const std::vector<int> input = Iota(20);
    std::vector<int> a = ListExtentions::Shuffle(input, 12345);
    EXPECT_EQ(a, ListExtentions::Shuffle(input, 12345));
    EXPECT_EQ(input, Iota(20));
    // The seeds are fixed, so these inequalities give the same answer on each run and do not
    // depend on luck.
    EXPECT_NE(a, input);
    EXPECT_NE(a, ListExtentions::Shuffle(input, 54321));
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, input);
}

TEST(ListShuffleTest, KnownOrderForASeed) {
    // Saved levels replay this exact order. Keys for seed 1 begin 534011718, 237820880,
    // 1002897798, 1657007234, 1412011072, 929393559.
    std::vector<std::string> input = {"a", "b", "c", "d", "e", "f"};
    // Each item gets the key in its place and the items are sorted by key, smallest first: b has
    // 237820880, a 534011718, f 929393559, c 1002897798, e 1412011072 and d 1657007234.
    std::vector<std::string> expected = {"b", "a", "f", "c", "e", "d"};
    EXPECT_EQ(ListExtentions::Shuffle(input, 1), expected);
}

TEST(ListShuffleTest, SmallAndClockSeededLists) {
    EXPECT_TRUE(ListExtentions::Shuffle(std::vector<int>{}, 3).empty());
    EXPECT_EQ(ListExtentions::Shuffle(std::vector<int>{8}, 3), std::vector<int>{8});
    EXPECT_EQ(ListExtentions::Shuffle(std::vector<int>{8}, 0), std::vector<int>{8});
    // The order cannot be predicted with a clock seed, so only the contents are checked.
    std::vector<int> clock = ListExtentions::Shuffle(Iota(10), 0);
    std::sort(clock.begin(), clock.end());
    EXPECT_EQ(clock, Iota(10));
}

TEST(ListGetTest, OutOfRangeGivesDefault) {
    const std::vector<std::string> v = {"x", "y", "z"};
    EXPECT_EQ(ListExtentions::Get(v, 0), "x");
    EXPECT_EQ(ListExtentions::Get(v, 2), "z");
    EXPECT_EQ(ListExtentions::Get(v, -1), "");
    EXPECT_EQ(ListExtentions::Get(v, 3), "");
    EXPECT_EQ(ListExtentions::Get(std::vector<int>{}, 0), 0);
}

TEST(ListRandomElementTest, EmptyOrExhaustedGivesDefault) {
    EXPECT_EQ(ListExtentions::RandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(ListExtentions::RandomElement(std::vector<int>{}, 4), 0);
    // The arguments after the list are values to leave out, in whatever order. Here they use up
    // the whole list.
    EXPECT_EQ(ListExtentions::RandomElement(std::vector<int>{4, 5}, 5, 4), 0);
    EXPECT_EQ(ListExtentions::RandomElement(std::vector<std::string>{"q"}, std::string("q")), "");
}

TEST(ListRandomElementTest, ExceptRemovesOnlyTheFirstOccurrence) {
    // Each excluded argument takes out one copy. Leaving out 1 gives {1, 2}, leaving out 1 twice
    // gives {2}, and 99 is not in the list and changes nothing.
    const std::vector<int> input = {1, 1, 2};
    engine::Random::Seed(21);
    std::set<int> seenOneExcluded, seenBothExcluded;
    // Enough draws for both remaining values to turn up; the fixed seed makes the result
    // repeatable.
    for (int i = 0; i < 200; ++i) {
        seenOneExcluded.insert(ListExtentions::RandomElement(input, 1));
        seenBothExcluded.insert(ListExtentions::RandomElement(input, 1, 1, 99));
    }
    EXPECT_EQ(seenOneExcluded, (std::set<int>{1, 2}));
    EXPECT_EQ(seenBothExcluded, std::set<int>{2});
    EXPECT_EQ(input, (std::vector<int>{1, 1, 2}));
}

TEST(ListRandomElementTest, PicksTheIndexTheGlobalSourceDraws) {
    const std::vector<int> input = {10, 20, 30, 40, 50};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random::Seed(seed);
        // The upper bound is not drawn, so the index runs from 0 to 3 and fits the four remaining
        // values.
        int index = engine::Random::Range(0, 4); // 20 is excluded, four remain
        const std::vector<int> remaining = {10, 30, 40, 50};
        // Puts the source back where it was before the draw above, or the helper would get the
        // next number.
        engine::Random::Seed(seed);
        EXPECT_EQ(ListExtentions::RandomElement(input, 20),
                  remaining[static_cast<std::size_t>(index)]);
    }
}

TEST(EnumRandomElementTest, IndexesValuesInAscendingOrder) {
    const Shape ascending[] = {Shape::Circle, Shape::Star, Shape::Square};
    std::set<Shape> seen;
    // A single seed reaches one value; forty of them together must reach all three.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        int index = engine::Random::Range(0, 3);
        engine::Random::Seed(seed);
        Shape s = EnumExtentions::RandomElement<Shape>();
        EXPECT_EQ(s, ascending[index]);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(DictionaryCustomAddTest, CombinesNewValueWithStored) {
    // Subtraction shows the argument order: the new value comes first and the stored one second,
    // so 2 on top of 5 gives -3, not 3. For a key not yet in the map the value is stored as given,
    // without combining.
    auto subtract = [](int first, int second) { return first - second; };

    std::map<std::string, int> ordered = {{"k", 5}};
    DictionaryExtentions::CustomAdd(ordered, std::string("k"), 2, subtract);
    DictionaryExtentions::CustomAdd(ordered, std::string("new"), 2, subtract);
    EXPECT_EQ(ordered, (std::map<std::string, int>{{"k", -3}, {"new", 2}}));

    std::unordered_map<int, int> hashed = {{1, 5}};
    DictionaryExtentions::CustomAdd(hashed, 1, 2, subtract);
    DictionaryExtentions::CustomAdd(hashed, 9, 4, subtract);
    EXPECT_EQ(hashed, (std::unordered_map<int, int>{{1, -3}, {9, 4}}));
}

} // namespace

#include "game/level/LevelSolver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace game {
namespace {

using Verdict = LevelSolver::Verdict;
using ::testing::ElementsAre;

// Short form of a pin, so that a level reads as a list of kinds and scores. A pin's place in the
// list is the index that orders and steps refer to.
struct PinDef {
    PinType type;
    int score;
};

// A record with the entry pin first; positions do not matter to the solver.
LevelModel Level(std::vector<PinDef> pins, int entry = 0) {
    LevelModel model;
    float z = 0;
    for (const PinDef& def : pins) {
        LevelModel::PinModel pin;
        pin.P = {0, 0, z};
        pin.Type = def.type;
        pin.Score = def.score;
        model.Pins.push_back(pin);
        z += 3;
    }
    // Stored without a range check, which lets a test build a record whose entry index points
    // outside its pins.
    model.FirstPinIndex = entry;
    model.CameraShift = LevelModel::Vec3{0, 14, -6};
    return model;
}

constexpr PinType N = PinType::Neutral;
constexpr PinType E = PinType::Enemy;
constexpr PinType A = PinType::EnemyAdd;
constexpr PinType X2 = PinType::MultX2;
constexpr PinType X3 = PinType::MultX3;

TEST(LevelSolverTest, AttackFollowsTheRulesPerKind) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        PinType type;
        int points;
        int hero;
        std::optional<int> after;
    };
    // Columns are kind, pin points, hero score before, and hero score after, with nullopt for a
    // lost fight. Both enemy kinds need a hero strictly above their points: 11 against an enemy of
    // 10 leaves 11 - 10 = 1, while 8 against an enemy-add of 7 gives 8 + 7 = 15.
    const Case cases[] = {
        {N, 7, 0, 7},
        {N, 0, 4, 4},
        {E, 10, 10, std::nullopt}, // a tie is a loss
        {E, 10, 11, 1},
        {E, 10, 3, std::nullopt},
        {A, 7, 5, std::nullopt},
        {A, 7, 7, std::nullopt},
        {A, 7, 8, 15},
        {X2, 0, 6, 12},
        {X2, 9, 6, 12}, // a multiplier's points play no part
        {X3, 0, 0, 0},
        {X3, 0, -4, -12},
        // 32-bit scores wrap as two's complement does.
        {N, 1, kMax, std::numeric_limits<int>::min()},
        {X2, 0, kMax, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelSolver::Attack(c.type, c.points, c.hero), c.after)
            << PinTypeName(c.type) << " " << c.points << " against hero " << c.hero;
}

TEST(LevelSolverTest, FindsTheOnlyWinningOrder) {
    struct Case {
        const char* what;
        LevelModel model;
        std::vector<int> order;
        std::vector<int> scores;
    };
    // The hero enters with 0 points, so the first score equals the entry pin's. In the first level
    // 5 doubles to 10 and beats 8 with 2 left, whereas going straight to the enemy sets 5 against
    // 8 and loses. In the last one 10 - 6 = 4 and then 4 - 5 = -1 still wins, because a neutral
    // pin is taken at any score; taking -5 first leaves 5 against 6.
    const Case cases[] = {
        {"the multiplier must come before the enemy",
         Level({{N, 5}, {E, 8}, {X2, 0}}),
         {0, 2, 1},
         {5, 10, 2}},
        {"the enemy-add must come before the enemy that weakens the hero",
         Level({{N, 10}, {E, 5}, {A, 8}}),
         {0, 2, 1},
         {10, 18, 13}},
        {"an entry pin that is not first in the file",
         Level({{E, 14}, {X3, 0}, {N, 5}}, 2),
         {2, 1, 0},
         {5, 15, 1}},
        {"a neutral pin of negative points is best left for after the enemy",
         Level({{N, 10}, {N, -5}, {E, 6}}),
         {0, 2, 1},
         {10, 4, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSolver::Solution solution = LevelSolver::Solve(c.model);
        ASSERT_EQ(solution.verdict, Verdict::Solvable);
        EXPECT_EQ(solution.Order(), c.order);
        std::vector<int> scores;
        for (const auto& step : solution.steps)
            scores.push_back(step.heroScore);
        EXPECT_EQ(scores, c.scores);

        // The entry pin is fixed, so three pins leave 2! = 2 orders and two choices for the first
        // move. Since a single order wins, just one of those choices can lead to a win.
        LevelSolver::Forgiveness forgiveness = LevelSolver::Measure(c.model);
        EXPECT_EQ(forgiveness.verdict, Verdict::Solvable);
        EXPECT_EQ(forgiveness.winningOrders, 1u);
        EXPECT_EQ(forgiveness.allOrders, 2u);
        EXPECT_EQ(forgiveness.firstMoves, 2);
        EXPECT_EQ(forgiveness.winningFirstMoves, 1);
    }
}

TEST(LevelSolverTest, ReportsTheLongestRunOfAnUnsolvableLevel) {
    // Nothing adds up to more than the last enemy.
    LevelModel model = Level({{N, 5}, {E, 100}, {N, 10}, {X2, 0}});
    // The three pins other than the enemy can be taken as 5 + 10 = 15, doubled to 30, or as 5
    // doubled to 10, plus 10 = 20. Both runs have three steps, and the one with the higher final
    // score is expected.
    LevelSolver::Solution solution = LevelSolver::Solve(model);
    EXPECT_EQ(solution.verdict, Verdict::Unsolvable);
    ASSERT_EQ(solution.steps.size(), 3u);
    EXPECT_EQ(solution.steps.back().heroScore, 30);
    EXPECT_EQ(LevelSolver::Measure(model).winningOrders, 0u);
    EXPECT_EQ(LevelSolver::Measure(model).winningFirstMoves, 0);

    // A tie with the last enemy loses too; one point more wins.
    EXPECT_EQ(LevelSolver::Solve(Level({{N, 10}, {E, 10}})).verdict, Verdict::Unsolvable);
    EXPECT_EQ(LevelSolver::Solve(Level({{N, 11}, {E, 10}})).verdict, Verdict::Solvable);

    // An entry pin the hero cannot take with 0 points ends the level at once.
    LevelSolver::Solution lostAtEntry = LevelSolver::Solve(Level({{E, 1}, {N, 5}}));
    EXPECT_EQ(lostAtEntry.verdict, Verdict::Unsolvable);
    EXPECT_TRUE(lostAtEntry.steps.empty());
}

TEST(LevelSolverTest, RecordsThatCannotBePlayedOrAreTooLarge) {
    LevelModel empty;
    EXPECT_EQ(LevelSolver::Solve(empty).verdict, Verdict::NotPlayable);
    EXPECT_EQ(LevelSolver::Measure(empty).verdict, Verdict::NotPlayable);

    for (int entry : {-1, 2}) {
        LevelModel model = Level({{N, 1}, {N, 2}}, entry);
        EXPECT_EQ(LevelSolver::Solve(model).verdict, Verdict::NotPlayable) << entry;
        EXPECT_EQ(LevelSolver::Measure(model).verdict, Verdict::NotPlayable) << entry;
        EXPECT_FALSE(LevelSolver::Replay(model, {0, 1})) << entry;
    }

    std::vector<PinDef> many(LevelSolver::MaxPins + 1, {N, 1});
    EXPECT_EQ(LevelSolver::Solve(Level(many)).verdict, Verdict::TooManyPins);
    EXPECT_EQ(LevelSolver::Measure(Level(many)).verdict, Verdict::TooManyPins);

    LevelSolver::Solution alone = LevelSolver::Solve(Level({{N, 3}}));
    EXPECT_EQ(alone.verdict, Verdict::Solvable);
    EXPECT_THAT(alone.steps, ElementsAre(LevelSolver::Step{0, 3}));
    LevelSolver::Forgiveness aloneMeasure = LevelSolver::Measure(Level({{N, 3}}));
    EXPECT_EQ(aloneMeasure.winningOrders, 1u);
    EXPECT_EQ(aloneMeasure.allOrders, 1u);
    EXPECT_EQ(aloneMeasure.firstMoves, 0);
}

TEST(LevelSolverTest, GivesUpPastItsStateBudgetAndSaysSo) {
    // Every set of the enemy-add pins can be taken (each is beaten with the entry's 100
    // points): 2^12 states, past a budget of 1000.
    constexpr std::size_t kBudget = 1000;
    std::vector<PinDef> pins{{N, 100}};
    for (int score = 1; score <= 12; ++score)
        pins.push_back({A, score});
    // Solved at once along the first path, but counting its orders visits every set.
    EXPECT_EQ(LevelSolver::Solve(Level(pins), kBudget).verdict, Verdict::Solvable);
    const LevelSolver::Forgiveness measured = LevelSolver::Measure(Level(pins), kBudget);
    EXPECT_EQ(measured.verdict, Verdict::GaveUp);
    EXPECT_EQ(measured.states, kBudget);
    EXPECT_EQ(LevelSolver::Measure(Level(pins)).verdict, Verdict::Solvable);

    // An enemy no score reaches: the search must try every set before it could say so.
    pins.push_back({E, 1'000'000});
    const LevelSolver::Solution solution = LevelSolver::Solve(Level(pins), kBudget);
    EXPECT_EQ(solution.verdict, Verdict::GaveUp);
    EXPECT_EQ(solution.states, kBudget);
    EXPECT_TRUE(solution.steps.empty());
    EXPECT_EQ(LevelSolver::Solve(Level(pins)).verdict, Verdict::Unsolvable);
}

TEST(LevelSolverTest, SolvesTheLargestLevelItTakes) {
    // Thirty-two pins whose orders all win: the search must not wander through 2^31 sets.
    std::vector<PinDef> pins(LevelSolver::MaxPins, {N, 1});
    // Doubling last gives (31 * 1) * 2 = 62, while doubling right after the entry pin gives 2 + 30
    // = 32. Each position wins, so the check on the final step pins down which winning order is
    // returned.
    pins[5] = {X2, 0};
    LevelSolver::Solution solution = LevelSolver::Solve(Level(pins));
    EXPECT_EQ(solution.verdict, Verdict::Solvable);
    EXPECT_EQ(solution.steps.size(), pins.size());
    EXPECT_EQ(solution.steps.back().pin, 5); // every neutral pin before the multiplier
}

TEST(LevelSolverTest, ReplayAcceptsOnlyAWinningPermutationFromTheEntryPin) {
    LevelModel model = Level({{N, 5}, {E, 8}, {X2, 0}});
    auto steps = LevelSolver::Replay(model, {0, 2, 1});
    ASSERT_TRUE(steps);
    EXPECT_THAT(*steps, ElementsAre(LevelSolver::Step{0, 5}, LevelSolver::Step{2, 10},
                                    LevelSolver::Step{1, 2}));
    // In turn: a lost fight (5 against 8), a start away from the entry pin, a pin left out, a pin
    // taken twice, an index outside the level, and an empty order.
    for (std::vector<int> bad :
         std::vector<std::vector<int>>{{0, 1, 2}, {2, 0, 1}, {0, 2}, {0, 2, 2}, {0, 2, 7}, {}})
        EXPECT_FALSE(LevelSolver::Replay(model, bad)) << ::testing::PrintToString(bad);
}

// Every order of every small random level, played out, against what the solver says.
TEST(LevelSolverTest, AgreesWithTryingEveryOrder) {
    // The fixed seed repeats the same levels on each run with a given standard library. Adding,
    // removing or reordering draws changes the levels that follow.
    std::mt19937 random(20240611u);
    const PinType kinds[] = {N, E, A, X2, X3};
    for (int round = 0; round < 450; ++round) {
        std::uniform_int_distribution<int> count(1, 7);
        std::uniform_int_distribution<int> kind(0, 4);
        // Narrow scores in half the rounds, so that interchangeable pins are common; the last
        // rounds use scores near the 32-bit limit, where a sum or a multiplier can wrap and
        // taking a neutral pin early can lose.
        const int top = round >= 300 ? 1 << 30 : round % 2 == 0 ? 40 : 4;
        // The lower bound of 0 keeps random points from being negative. At the top value, doubling
        // 1 << 30 gives 2^31, which wraps to the lowest int.
        std::uniform_int_distribution<int> score(0, top);
        // A neutral entry pin can be taken from 0 points, so even an unsolvable level has at least
        // one step. The look at the last step further down relies on this.
        std::vector<PinDef> pins{{N, score(random)}};
        int size = count(random);
        for (int i = 1; i < size; ++i) {
            PinType type = kinds[kind(random)];
            bool multiplier = type == X2 || type == X3;
            pins.push_back({type, multiplier ? 0 : score(random)});
        }
        LevelModel model = Level(pins);

        // next_permutation reaches every arrangement only when it starts from ascending order. For
        // a single pin this list is empty, and the do-while still plays the order {0} once.
        std::vector<int> rest(pins.size() - 1);
        std::iota(rest.begin(), rest.end(), 1);
        std::uint64_t wins = 0;
        std::vector<bool> winningFirst(pins.size(), false);
        do {
            std::vector<int> order{0};
            order.insert(order.end(), rest.begin(), rest.end());
            if (LevelSolver::Replay(model, order)) {
                ++wins;
                // A one-pin level has no first move and marks slot 0, which the count below skips
                // by starting at slot 1.
                winningFirst[static_cast<std::size_t>(order.size() > 1 ? order[1] : 0)] = true;
            }
        } while (std::next_permutation(rest.begin(), rest.end()));

        SCOPED_TRACE("round " + std::to_string(round));
        LevelSolver::Solution solution = LevelSolver::Solve(model);
        LevelSolver::Forgiveness forgiveness = LevelSolver::Measure(model);
        // Orders are told apart by pin index, so swapping two identical pins makes two orders. Any
        // merging of interchangeable pins inside the solver must still give this total.
        EXPECT_EQ(forgiveness.winningOrders, wins);
        if (pins.size() > 1) {
            EXPECT_EQ(forgiveness.winningFirstMoves,
                      std::count(winningFirst.begin() + 1, winningFirst.end(), true));
        }
        EXPECT_EQ(solution.verdict, wins > 0 ? Verdict::Solvable : Verdict::Unsolvable);
        if (wins > 0) {
            // Several orders may win, so the solver's choice is replayed rather than compared with
            // one particular order.
            EXPECT_TRUE(LevelSolver::Replay(model, solution.Order()));
        } else {
            // From the end of the longest run every pin left is lost.
            std::vector<bool> taken(pins.size(), false);
            for (const auto& step : solution.steps)
                taken[static_cast<std::size_t>(step.pin)] = true;
            int hero = solution.steps.back().heroScore;
            for (std::size_t i = 0; i < pins.size(); ++i) {
                if (!taken[i]) {
                    EXPECT_FALSE(LevelSolver::Attack(pins[i].type, pins[i].score, hero));
                }
            }
        }
    }
}

} // namespace
} // namespace game

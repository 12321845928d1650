#include "game/autoplay/MovePlanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game {
namespace {

using Target = MovePlanner::Target;

TEST(MovePlannerTest, PlaysTheFirstStepOfAWinningOrder) {
    struct Case {
        const char* what;
        std::vector<Target> targets;
        int hero;
        std::optional<int> move;
    };
    const std::vector<Case> cases{
        {"nothing left", {}, 10, std::nullopt},
        // The guard of 12 falls only after the neutral 5 raised the hero from 10 to 15.
        {"points before the guard", {{PinType::Enemy, 12}, {PinType::Neutral, 5}}, 10, 1},
        // Doubling first makes 20, which beats the castle of 15; 10 + 15 would lose it.
        {"the multiplier before the castle",
         {{PinType::EnemyAdd, 15}, {PinType::MultX2, 0}},
         10,
         1},
        // Either order wins; the solver tries the pins in their order: the enemy first.
        {"an order that wins either way", {{PinType::Enemy, 8}, {PinType::MultX2, 0}}, 20, 0},
        // No order wins: the first target, so the level still ends.
        {"a lost cause", {{PinType::Neutral, 1}, {PinType::Enemy, 50}}, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovePlanner::NextWinningMove(c.targets, c.hero), c.move) << c.what;
}

TEST(MovePlannerTest, FindsTheFirstPinTheHeroWouldLoseTo) {
    const std::vector<Target> targets{
        {PinType::Neutral, 50}, {PinType::Enemy, 9}, {PinType::EnemyAdd, 10}, {PinType::Enemy, 30}};
    EXPECT_EQ(MovePlanner::FirstUnbeatable(targets, 10), 2); // a tie loses
    EXPECT_EQ(MovePlanner::FirstUnbeatable(targets, 9), 1);
    EXPECT_EQ(MovePlanner::FirstUnbeatable(targets, 31), std::nullopt);
}

} // namespace
} // namespace game

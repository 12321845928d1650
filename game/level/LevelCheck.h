#pragma once

#include "game/level/LevelModel.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// What is wrong with a level record, in sentences a level designer can act on. Each problem
// names the pin by its index in "Pins" and says what to change.
class LevelCheck {
public:
    LevelCheck() = delete;

    // Closer than this (centre to centre, world units) and two pin bodies overlap.
    static constexpr float MinPinSpacing = 2.0f;
    // The score rebalance can split its enemy budget over at most this many Enemy pins.
    static constexpr int MaxEnemies = 25;

    enum class Issue {
        NoPins,
        OnlyEntryPin,
        EntryOutOfRange,
        EntryNotNeutral,
        EntryHasCrown,
        CrownNotOnEnemy,
        NoCameraShift,
        TooManyEnemies,
        MultiplierScore,
        NegativeScore,
        PinsTooClose,
        OffGround,
        OutOfView,
        NotSolvable,
        TooLargeToSolve,
        RebalancedNotSolvable,
    };

    struct Problem {
        Issue issue;
        int pin = -1; // the pin concerned (the first of two), -1 for the level as a whole
        std::string message;
    };

    // Every problem found; empty for a sound level.
    static std::vector<Problem> FindProblems(const LevelModel& model);

    // The level rescored as the game rescores it (BalanceSystem with the game's arguments) from
    // each seed 0 .. seeds - 1 in turn, and solved: the first seed that leaves it unwinnable, as
    // a problem naming that seed. None when every seed wins, and none for a level without a
    // valid entry pin, which FindProblems already reports.
    static std::optional<Problem> FindRebalanceProblem(const LevelModel& model, int seeds);
};

} // namespace game

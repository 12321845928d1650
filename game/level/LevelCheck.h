#pragma once

#include "game/level/LevelModel.h"
#include "game/level/LevelSolver.h"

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
        TooLargeToSolve, // more pins than the solver takes
        SolverGaveUp,    // the search for a winning order ran out of states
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

    // Why a search of LevelSolver reached no verdict, as a clause: "the level has 40 pins, and
    // the solver takes at most 32", "the search gave up after 2000000 states". Empty for a
    // verdict it reached.
    static std::string WhyUndecided(LevelSolver::Verdict verdict, std::size_t pins,
                                    std::size_t states);
    // The same for a search for a winning order, which may have missed one: "...; the level
    // may still be winnable" when the search gave up.
    static std::string WhyUnsolved(const LevelModel& model, const LevelSolver::Solution& solution);
};

} // namespace game

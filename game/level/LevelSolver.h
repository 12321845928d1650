#pragma once

#include "game/level/LevelModel.h"
#include "game/level/PinType.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// Plays a level record on paper: the hero starts with 0 points, takes the entry pin, then
// attacks the remaining pins one at a time in any order; the level is won once every pin is
// taken. Searches over (taken pins, hero score) with memoisation, which is quick for levels of
// up to about twenty pins; past StateBudget states it gives up and says so.
class LevelSolver {
public:
    LevelSolver() = delete;

    // Pins are tracked as bits of one 32-bit set.
    static constexpr std::size_t MaxPins = 32;
    // Distinct (taken pins, hero score) states one search may remember before giving up, so a
    // huge level cannot stall a tool; the searches take a smaller one for tests.
    static constexpr std::size_t StateBudget = 2'000'000;

    enum class Verdict {
        Solvable,
        Unsolvable,
        TooManyPins, // more than MaxPins pins
        GaveUp,      // the search ran past its state budget before it could tell
        NotPlayable  // no pins, or FirstPinIndex outside the pins
    };

    struct Step {
        int pin = 0;       // index into the record's Pins
        int heroScore = 0; // the hero's score once the pin is taken
        bool operator==(const Step&) const = default;
    };

    struct Solution {
        Verdict verdict = Verdict::NotPlayable;
        // Solvable: a winning order, entry pin first. Unsolvable: the longest run of won attacks
        // the search found; from its last score every pin left is lost. Otherwise empty.
        std::vector<Step> steps;
        // Distinct states the search remembered; the budget when it gave up.
        std::size_t states = 0;

        // The pins of `steps`, in order.
        std::vector<int> Order() const {
            std::vector<int> order;
            order.reserve(steps.size());
            for (const Step& step : steps)
                order.push_back(step.pin);
            return order;
        }
    };

    // How forgiving a level is to a player who does not see the solution.
    struct Forgiveness {
        Verdict verdict = Verdict::NotPlayable;
        int firstMoves = 0;        // pins that can be bridged to right after the entry pin
        int winningFirstMoves = 0; // of those, the ones from which a win is still possible
        // Orders of all pins after the entry pin that win, and all such orders ((pins - 1)!).
        // Both stop at UINT64_MAX rather than wrap.
        std::uint64_t winningOrders = 0;
        std::uint64_t allOrders = 0;
        std::size_t states = 0; // as in Solution
    };

    // The hero's score after attacking a pin of `type` holding `points` with `hero` points;
    // none when the attack is lost (an enemy or enemy-add pin holding at least the hero's
    // points). The arithmetic is 32-bit two's complement, as the game's scores are.
    static std::optional<int> Attack(PinType type, int points, int hero);

    // A winning order, trying pins in file order (neutral pins as early as possible when no
    // order can leave the 32-bit range), or the verdict why there is none.
    static Solution Solve(const LevelModel& model, std::size_t budget = StateBudget);

    // Counts the winning orders and the winning first moves; explores every reachable state.
    static Forgiveness Measure(const LevelModel& model, std::size_t budget = StateBudget);

    // Plays `order` (indices into Pins, entry pin first) and returns the steps, or none when
    // the order is not a permutation of the pins starting with the entry pin or loses an attack.
    static std::optional<std::vector<Step>> Replay(const LevelModel& model,
                                                   const std::vector<int>& order);
};

} // namespace game

#pragma once

#include "game/level/LevelModel.h"

namespace game {

// Gives a level's pins scores that make it winnable from a saved seed.
class BalanceSystem {
public:
    // Rewrites the Score of every pin of `model` from `seed`; positions, kinds and crowns stay.
    //
    // The hero starts on the entry pin with e in [startScoreMin, startScoreMax) and the pins
    // are scored in solving order: the other neutral pins (0), enemy-adds (each 1..9 below
    // the running value, which then grows by it), x3 and x2 (0, the value multiplies), and
    // the enemies (each a draw below e / enemies left - 1, the last one e - 1), so the level
    // ends with the hero at exactly 1. An entry pin that is not neutral is scored again by
    // its kind's rule. Which pin of a kind gets which score is shuffled afresh each time; the
    // scores themselves depend only on the seed and the number of pins of each kind.
    //
    // With more than about 25 enemies the bound e / n - 1 can fall below 1: the draw is
    // still made, so later draws stay the same, and the enemy gets at least 1. Such a level
    // may not be winnable. Arithmetic wraps at 32 bits, as many multipliers can overflow.
    //
    // Throws std::out_of_range, changing nothing, when FirstPinIndex is not a pin's index.
    void RebalanceModel(LevelModel& model, int startScoreMin, int startScoreMax, int seed);

    // The entry score range the game rescores its levels with.
    static constexpr int GameStartScoreMin = 50;
    static constexpr int GameStartScoreMax = 100;
};

} // namespace game

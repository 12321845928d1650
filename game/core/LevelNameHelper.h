#pragma once

#include <string>

namespace game {

// The saved level number and balancing seed, and which level file they lead to.
// Every read goes to the key-value store.
class LevelNameHelper {
public:
    LevelNameHelper() = delete;

    static constexpr int _levelsNum = 11;        // "Stage{0}", 1 to 11
    static constexpr int _tutorialLevelsNum = 2; // "Tutorial{0}", 1 and 2

    // The 0-based level number under "level_num"; 0 when absent.
    static int GetLevelNum();
    static void SaveLevelNum(int level);

    // The level file to play now.
    static std::string GetLevelFileName();
    // The level file for level number `levelNum`: the two tutorials, then the stage files
    // in order, repeating without end. Negative numbers count as 0.
    static std::string GetLevelFileName(int levelNum);

    // True from level number 11 on: such levels are rebalanced from the seed.
    static bool IfOverflow();

    // Advances the level number, draws a new seed and announces the new number.
    static void Win();
    // A new seed in 0..10000 under "seed".
    static void ChangeSeed();
    // The seed under "seed", drawn first when there is none.
    static int GetSeed();
};

} // namespace game

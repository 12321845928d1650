#pragma once

#include <string>

namespace game {

// The level progression events the game records.
class Analytics {
public:
    // "Level_{0}" with the 0-based level number: the first level is "Level_0".
    static std::string LevelName(int level);

    static void LevelStart(int level);
    static void LevelWin(int level);
    static void LevelLose(int level);
};

} // namespace game

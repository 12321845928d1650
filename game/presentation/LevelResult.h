#pragma once

#include <string>

namespace game {

// How a level ended, as the moment after it tells the player.
struct LevelResult {
    enum class Outcome { Won, Lost };

    Outcome outcome = Outcome::Won;
    int world = 1;        // the level's caption number (the saved level number + 1)
    int score = 0;        // won: the hero's score when the last pin fell
    int crownsGained = 0; // won: crowns taken in this level
    int crownsLost = 0;   // lost: the crowns the hero carried, all dropped
    int enemyPoints = 0;  // lost: what the pin the hero lost on shows now

    bool operator==(const LevelResult&) const = default;
};

// The big line: "Level complete!" or "Defeated!".
std::string ResultTitle(const LevelResult& result);
// The line under it: which world was played.
std::string ResultSubtitle(const LevelResult& result);
// The crowns of a won level as shown: "+2", "0".
std::string CrownsGainedText(const LevelResult& result);
// What a loss means, one short line each: who holds the pin now, what became of the crowns,
// how to go on. Numbers in gold.
std::string DefeatLines(const LevelResult& result);

} // namespace game

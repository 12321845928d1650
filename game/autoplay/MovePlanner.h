#pragma once

#include "game/level/PinType.h"

#include <optional>
#include <vector>

namespace game {

// Picks the built-in player's next attack from what the level shows now: the hero's score and
// the pins still to take with their kinds and points, never the level's file.
class MovePlanner {
public:
    MovePlanner() = delete;

    // A pin the hero has not taken yet, as it stands.
    struct Target {
        PinType type = PinType::Neutral;
        int points = 0;
    };

    // The first attack of a winning order over `targets` (an index into it), or, when no
    // order wins any more, the first target, so the level still ends. None without targets.
    static std::optional<int> NextWinningMove(const std::vector<Target>& targets, int heroScore);
    // The first target the hero would lose to now; none when it can beat them all.
    static std::optional<int> FirstUnbeatable(const std::vector<Target>& targets, int heroScore);
};

} // namespace game

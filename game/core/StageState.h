#pragma once

#include <cstdint>

namespace game {

// The state of the level run; see Stage.
enum class StageState : std::int32_t {
    Pause = 0, // before the first run; never assigned
    Game = 1,  // the level is loaded and bridges may be drawn
    Win = 2,   // the last run was won
    Lose = 3,  // the last run was lost, or abandoned by a soft restart
    Wait = 4,  // declared; never assigned
};

} // namespace game

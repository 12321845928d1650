#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The state of the level run; see Stage.
enum class StageState : std::int32_t {
    Pause = 0, // before the first run; never assigned
    Game = 1,  // the level is loaded and bridges may be drawn
    Win = 2,   // the last run was won
    Lose = 3,  // the last run was lost, or abandoned by a soft restart
    Wait = 4,  // declared; never assigned
};

// The state's name as written above, for logs and reports.
constexpr std::string_view StageStateName(StageState state) {
    switch (state) {
    case StageState::Pause:
        return "Pause";
    case StageState::Game:
        return "Game";
    case StageState::Win:
        return "Win";
    case StageState::Lose:
        return "Lose";
    case StageState::Wait:
        return "Wait";
    }
    return "?";
}

} // namespace game

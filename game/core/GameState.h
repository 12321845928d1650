#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The top-level state of the game; see GameController.
enum class GameState : std::int32_t {
    Loading = -1, // a transition between the menu world and the kingdom runs
    Menu = 0,     // the hero waits on the menu pin for a start request
    Stage = 1,    // a level run is loading or being played
    Kingdom = 2,  // crowns are turned into score in the kingdom
};

// The state's name as written above, for logs and reports.
constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
    case GameState::Loading:
        return "Loading";
    case GameState::Menu:
        return "Menu";
    case GameState::Stage:
        return "Stage";
    case GameState::Kingdom:
        return "Kingdom";
    }
    return "?";
}

} // namespace game

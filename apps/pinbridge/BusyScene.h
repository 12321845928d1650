#pragma once

#include <string>

namespace app {

// The scene the window shows instead of the game when another game holds the data folder:
// `message` on a panel and nothing to play; Esc ends it as closing the window does. Registered
// as kBusyScene.
inline constexpr const char* kBusyScene = "FolderBusy";
void RegisterBusyScene(std::string message);

} // namespace app

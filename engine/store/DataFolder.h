#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps what it writes (saved progress, settings).
// Set() it at startup, before anything reads or writes there.
class DataFolder {
public:
    // $XDG_DATA_HOME/pinbridge, else $HOME/.local/share/pinbridge, else ./pinbridge-data.
    static std::filesystem::path Default();

    // The chosen folder (Default() until Set), made absolute. Created on first use;
    // a folder that cannot be created is reported to the log.
    static const std::filesystem::path& Get();

    // An empty path goes back to Default().
    static void Set(std::filesystem::path folder);
};

} // namespace engine

/*
 * Picks the folder the game writes to and keeps the choice in one process-wide State. Set, or the
 * first Get without a Set, fixes the path as absolute; Get then tries once to create it. Later
 * calls to Get return the stored path without touching the disk.
 */
#include "engine/store/DataFolder.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace engine {

namespace {

struct State {
    std::filesystem::path folder;
    bool chosen = false;
    // One attempt per chosen folder, so a bad folder does not flood the log.
    bool ensured = false;
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path MakeAbsolute(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path result = std::filesystem::absolute(folder, ec);
    // On an error the path stays as given, possibly relative, so callers still get something to
    // use.
    return ec ? folder : result;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset; otherwise an empty HOME would give the relative
    // path .local/share/pinbridge.
    return value && *value ? value : nullptr;
}

} // namespace

std::filesystem::path DataFolder::Default() {
    // A relative XDG_DATA_HOME is invalid by that convention and is ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        if (base.is_absolute())
            return base / "pinbridge";
    }
    if (const char* home = NonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "pinbridge";
    return std::filesystem::path(".") / "pinbridge-data";
}

// The reference points at the shared State, so a later Set changes what its holders see.
const std::filesystem::path& DataFolder::Get() {
    State& s = GetState();
    if (!s.chosen) {
        s.folder = MakeAbsolute(Default());
        s.chosen = true;
        s.ensured = false;
    }
    if (!s.ensured) {
        s.ensured = true;
        std::error_code ec;
        std::filesystem::create_directories(s.folder, ec);
        if (ec)
            Log::Error("DataFolder: cannot create " + s.folder.string() + ": " + ec.message());
        else if (!std::filesystem::is_directory(s.folder, ec))
            Log::Error("DataFolder: " + s.folder.string() + " exists but is not a folder");
    }
    return s.folder;
}

void DataFolder::Set(std::filesystem::path folder) {
    State& s = GetState();
    s.folder = MakeAbsolute(folder.empty() ? Default() : std::move(folder));
    s.chosen = true;
    // The new folder has not been tried yet, so the next Get makes its own attempt.
    s.ensured = false;
}

} // namespace engine

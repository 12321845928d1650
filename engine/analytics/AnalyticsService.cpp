/*
 * Holds one process-wide state: the target path, whether it has been set, and whether the last
 * write failed. Initialize fixes the path once; after that each event is formatted, appended and
 * forgotten, with no file kept open in between. Logging follows the changes between working and
 * failing, not the single events.
 */
#include "engine/analytics/AnalyticsService.h"

#include "engine/analytics/AnalyticsLine.h"
#include "engine/analytics/LineFile.h"
#include "engine/log/Log.h"
#include "engine/store/DataFolder.h"

#include <chrono>
#include <string>
#include <system_error>

namespace engine {

namespace {

struct State {
    bool initialized = false;
    std::filesystem::path file;
    // Set after a failed write, so a folder that stays unwritable is reported once.
    bool failing = false;
};

// A local static is built on first use, so the state is ready even for a call made during static
// initialisation elsewhere.
State& GetState() {
    static State state;
    return state;
}

std::string Describe(ProgressionStatus status, std::string_view name) {
    return std::string(ProgressionStatusName(status)) + " \"" + std::string(name) + "\"";
}

} // namespace

void AnalyticsService::Initialize() {
    if (!GetState().initialized)
        Initialize(DataFolder::Get());
}

void AnalyticsService::Initialize(const std::filesystem::path& folder) {
    State& s = GetState();
    if (s.initialized)
        return;
    const std::filesystem::path& base = folder.empty() ? DataFolder::Get() : folder;
    // Absolute now, so a later change of the working folder does not move the file.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(base, ec);
    // If the absolute path cannot be worked out, the folder is used as given, so initialisation
    // still succeeds.
    s.file = (ec ? base : absolute) / kFileName;
    s.failing = false;
    s.initialized = true;
}

bool AnalyticsService::IsInitialized() {
    return GetState().initialized;
}

void AnalyticsService::SendProgression(ProgressionStatus status, std::string_view name) {
    try {
        State& s = GetState();
        if (!s.initialized) {
            Log::Warning("Analytics: not initialised, event dropped: " + Describe(status, name));
            return;
        }
        const std::string line =
            AnalyticsLine::Progression(status, name, std::chrono::system_clock::now());
        std::string error;
        // Fail, fail, success, success logs one warning and then one recovery message; the flag
        // keeps the repeats quiet.
        if (LineFile::Append(s.file, line, error)) {
            if (s.failing) {
                s.failing = false;
                Log::Info("Analytics: recording again to " + s.file.string());
            }
        } else if (!s.failing) {
            s.failing = true;
            Log::Warning("Analytics: events are not recorded until writing works again: " + error);
        }
    } catch (...) {
        // Only running out of memory gets here; losing the event is the lesser harm.
        try {
            // Building this message allocates too and may throw again, hence the inner catch that
            // keeps exceptions from reaching the caller.
            Log::Warning("Analytics: event dropped: " + Describe(status, name));
        } catch (...) {
        }
    }
}

const std::filesystem::path& AnalyticsService::FilePath() {
    return GetState().file;
}

// Forgets the path but leaves the file on disk; the next Initialize may choose another folder.
void AnalyticsService::Reset() {
    State& s = GetState();
    s.initialized = false;
    s.file.clear();
    s.failing = false;
}

} // namespace engine

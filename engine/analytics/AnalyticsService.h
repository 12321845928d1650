#pragma once

#include "engine/analytics/ProgressionStatus.h"

#include <filesystem>
#include <string_view>

namespace engine {

// Records the player's progression on this device: one JSON line per event, appended to
// analytics.ndjson in the data folder as it happens. Nothing is sent anywhere, and no line
// holds anything about the player or the device beyond the event and its time.
// Main thread only.
class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.ndjson";

    // Starts recording into <DataFolder::Get()>/analytics.ndjson. A second call does nothing.
    static void Initialize();
    // The same into `folder` (an empty one means the data folder).
    static void Initialize(const std::filesystem::path& folder);
    static bool IsInitialized();

    // Appends {"type":"progression","status":...,"name":...,"time":...} with the UTC time.
    // Before Initialize the event is dropped with a warning. A write that fails is a warning
    // once, until a write works again; the event is lost and the game goes on. Never throws.
    static void SendProgression(ProgressionStatus status, std::string_view name);

    // The file events go to; empty before Initialize.
    static const std::filesystem::path& FilePath();

    // Back to not initialised (for tests).
    static void Reset();
};

} // namespace engine

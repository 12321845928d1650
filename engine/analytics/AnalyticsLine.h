#pragma once

#include "engine/analytics/ProgressionStatus.h"

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// The text of one recorded event: a single line of JSON, without the line break.
class AnalyticsLine {
public:
    // {"type":"progression","status":"start","name":"Level_0","time":"2026-12-23T12:34:56.789Z"}
    // A name that is not valid UTF-8 has its bad bytes replaced, so the line stays valid JSON.
    static std::string Progression(ProgressionStatus status, std::string_view name,
                                   std::chrono::system_clock::time_point time);

    // "2026-12-23T12:34:56.789Z": UTC, milliseconds rounded down.
    static std::string UtcTime(std::chrono::system_clock::time_point time);
};

} // namespace engine

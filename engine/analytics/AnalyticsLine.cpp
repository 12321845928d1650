/*
 * Builds the JSON text of an event from an ordered object, with the time worked out by calendar
 * arithmetic in UTC, so the device's time zone plays no part.
 */
#include "engine/analytics/AnalyticsLine.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace engine {

std::string AnalyticsLine::Progression(ProgressionStatus status, std::string_view name,
                                       std::chrono::system_clock::time_point time) {
    // Ordered, so every line reads type, status, name, time.
    nlohmann::ordered_json line;
    line["type"] = "progression";
    line["status"] = ProgressionStatusName(status);
    line["name"] = std::string(name);
    line["time"] = UtcTime(time);
    // Indent -1 keeps the output on one line, and a line break inside the name is escaped, so one
    // event cannot spread over two lines.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsLine::UtcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Floor, not a truncating cast, also rounds times before 1970 down: -1 ms becomes 23:59:59.999
    // of the previous day, never a negative clock.
    const auto ms = floor<milliseconds>(time);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss clock{ms - day};
    char text[40];
    std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

} // namespace engine

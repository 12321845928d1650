/*
 * Checks the JSON text AnalyticsLine builds for a progression event: its time stamp, its field
 * order and its escaping. Times are passed in rather than read from the clock, so the expected
 * strings are fixed. One comparison uses the raw text, since parsing would lose the field order;
 * the others parse the line and read fields back.
 */
#include "engine/analytics/AnalyticsLine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono;

// Adds the day's distance from 1970 to the time within the day, then casts to the clock's own
// tick, which differs between platforms. 2 January 1970 plus 7ms gives 86400007ms.
system_clock::time_point At(sys_days day, milliseconds sinceMidnight) {
    return system_clock::time_point(
        duration_cast<system_clock::duration>(day.time_since_epoch() + sinceMidnight));
}

TEST(AnalyticsLine, UtcTimeHasMillisecondsRoundedDown) {
    struct Case {
        system_clock::time_point time;
        const char* expected;
    };
    // The leap day case ends in 999.999ms: rounding to nearest would carry it to
    // 2024-03-01T00:00:00.000Z.
    const Case cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {At(2026y / 12 / 23, 12h + 34min + 56s + 789ms), "2026-12-23T12:34:56.789Z"},
        {At(2024y / 2 / 29, 23h + 59min + 59s + 999ms) + microseconds(999),
         "2024-02-29T23:59:59.999Z"},
        {At(2031y / 1 / 5, 7ms) + microseconds(400), "2031-01-05T00:00:00.007Z"},
        // Before 1970 the milliseconds still round towards the past.
        {system_clock::time_point{} - microseconds(1), "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsLine::UtcTime(c.time), c.expected);
}

TEST(AnalyticsLine, ProgressionWritesTheFourFieldsInOrder) {
    const auto time = At(2026y / 12 / 23, 12h + 34min + 56s + 789ms);
    EXPECT_EQ(AnalyticsLine::Progression(ProgressionStatus::Start, "Level_0", time),
              R"({"type":"progression","status":"start","name":"Level_0",)"
              R"("time":"2026-12-23T12:34:56.789Z"})");

    struct Case {
        ProgressionStatus status;
        const char* word;
    };
    for (const Case c :
         {Case{ProgressionStatus::Start, "start"}, Case{ProgressionStatus::Complete, "complete"},
          Case{ProgressionStatus::Fail, "fail"}}) {
        auto json = nlohmann::json::parse(AnalyticsLine::Progression(c.status, "x", time));
        EXPECT_EQ(json["status"], c.word);
    }
}

TEST(AnalyticsLine, AnyNameGivesOneLineOfValidJson) {
    struct Case {
        std::string name;
        std::string expected; // what the JSON reads back
    };
    // The length 10 keeps the text after the NUL, where a plain literal would end at "nul". The
    // two bad bytes give one replacement character each.
    const std::vector<Case> cases = {
        {"", ""},
        {R"(say "hi")", R"(say "hi")"},
        {R"(C:\levels\1)", R"(C:\levels\1)"},
        {"two\nlines\r\tand\x01\x1f", "two\nlines\r\tand\x01\x1f"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"K\xc3\xb6nig \xe2\x99\x9b", "K\xc3\xb6nig \xe2\x99\x9b"},
        // Bytes that are not UTF-8 become the replacement character.
        {"bad\xff\xfe", "bad\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string line;
        // The empty braces give the clock's epoch, hence the 1970 time expected below. By default
        // nlohmann's dump throws on invalid UTF-8, so a name with bad bytes must not get that far.
        ASSERT_NO_THROW(line = AnalyticsLine::Progression(ProgressionStatus::Fail, c.name, {}));
        // Line breaks in a name must come out escaped, or one event would spread over several
        // lines.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
        auto json = nlohmann::json::parse(line);
        ASSERT_EQ(json.size(), 4u);
        EXPECT_EQ(json["type"], "progression");
        EXPECT_EQ(json["status"], "fail");
        EXPECT_EQ(json["name"], c.expected);
        EXPECT_EQ(json["time"], "1970-01-01T00:00:00.000Z");
    }
}

} // namespace
} // namespace engine

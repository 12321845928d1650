/*
 * Checks the events sent for level outcomes by reading back the file the analytics service writes,
 * one JSON object per line. The service and the data folder are shared by the whole process, so
 * the fixture resets them around each test and writes into a temporary folder. One test starts the
 * service directly, another through the component that does it in the game.
 */
#include "game/core/Analytics.h"

#include "engine/analytics/AnalyticsService.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataFolder.h"
#include "game/core/AnalyticsInit.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using engine::AnalyticsService;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsService::Reset(); }
    void TearDown() override {
        AnalyticsService::Reset();
        // The temporary folder goes away with the fixture, so the shared setting must not keep
        // pointing to it.
        engine::DataFolder::Set({});
    }

    // Reads the file afresh on each call. A line that is not valid JSON makes the parser throw,
    // which fails the test.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        for (const auto& line : engine::testing::ReadLines(tmp / AnalyticsService::kFileName))
            events.push_back(nlohmann::json::parse(line));
        return events;
    }

    engine::testing::TempFolder tmp;
    engine::testing::LogCapture log;
};

TEST_F(AnalyticsTest, LevelNameUsesTheZeroBasedNumber) {
    const std::pair<int, const char*> cases[] = {
        {0, "Level_0"}, {1, "Level_1"}, {12, "Level_12"}, {105, "Level_105"}};
    for (const auto& [level, name] : cases)
        EXPECT_EQ(Analytics::LevelName(level), name);
}

TEST_F(AnalyticsTest, EachOutcomeSendsOneProgressionEvent) {
    AnalyticsService::Initialize(tmp.path());
    struct Case {
        std::function<void(int)> send;
        int level;
        const char* status;
        const char* name;
    };
    // The start of level 0 appears twice on purpose: a retry after a loss has to send its own
    // event and not be merged with the first.
    const Case cases[] = {
        {Analytics::LevelStart, 0, "start", "Level_0"},
        {Analytics::LevelLose, 0, "fail", "Level_0"},
        {Analytics::LevelStart, 0, "start", "Level_0"},
        {Analytics::LevelWin, 0, "complete", "Level_0"},
        {Analytics::LevelStart, 12, "start", "Level_12"},
    };
    for (const auto& c : cases)
        c.send(c.level);

    const auto events = Events();
    // Has to stop the test on a mismatch, because the loop uses the same index for the events and
    // the cases.
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["type"], "progression");
        EXPECT_EQ(events[i]["status"], cases[i].status);
        EXPECT_EQ(events[i]["name"], cases[i].name);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, AnalyticsInitStartsTheServiceInTheDataFolderOnItsFirstFrame) {
    // Set before the first frame, when the component reads it to decide where the service writes.
    engine::DataFolder::Set(tmp.path());
    engine::Runtime rt;
    rt.GetScene().CreateObject("x")->AddComponent<AnalyticsInit>();
    // Adding the component is not enough; the service starts with the first frame.
    EXPECT_FALSE(AnalyticsService::IsInitialized());

    rt.Step();
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    EXPECT_EQ(AnalyticsService::FilePath(), tmp / AnalyticsService::kFileName);

    Analytics::LevelWin(3);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Level_3");
}

} // namespace
} // namespace game

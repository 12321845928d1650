/*
 * Checks an event recorder that is reached through static calls and writes each progression event
 * as one JSON line to analytics.ndjson. Initialize picks the folder, from its argument or from
 * DataFolder, and sends before it are dropped with a warning. Tests read the file back from a
 * temporary folder and look at the captured log for warnings. Because the service and DataFolder
 * outlive a single test, the fixture resets them around each one.
 */
#include "engine/analytics/AnalyticsService.h"

#include "engine/analytics/AnalyticsLine.h"
#include "engine/store/DataFolder.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using testing::LogCapture;
using testing::ReadLines;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

class AnalyticsServiceTest : public ::testing::Test {
protected:
    // The service keeps its first folder until Reset, so without this a test could go on writing
    // where an earlier one pointed it.
    void SetUp() override { AnalyticsService::Reset(); }
    void TearDown() override {
        AnalyticsService::Reset();
        DataFolder::Set({});
    }

    TempFolder tmp;
    LogCapture log;
};

TEST_F(AnalyticsServiceTest, EachEventIsOneLineWithExactlyTheFourFields) {
    AnalyticsService::Initialize(tmp.path());
    const auto before = AnalyticsLine::UtcTime(std::chrono::system_clock::now());
    AnalyticsService::SendProgression(ProgressionStatus::Start, "Level_0");
    AnalyticsService::SendProgression(ProgressionStatus::Complete, "Level_0");
    // The name holds a quote, a backslash and a newline. Unless the newline is escaped, this event
    // would spread over two lines and the count of three below would fail.
    AnalyticsService::SendProgression(ProgressionStatus::Fail, "Level \"1\"\\\n");
    const auto after = AnalyticsLine::UtcTime(std::chrono::system_clock::now());

    const auto lines = ReadLines(tmp / "analytics.ndjson");
    ASSERT_EQ(lines.size(), 3u);
    // The last line must be terminated too, so that a later append starts on a fresh line.
    EXPECT_EQ(ReadText(tmp / "analytics.ndjson").back(), '\n');
    const std::pair<const char*, const char*> expected[] = {
        {"start", "Level_0"}, {"complete", "Level_0"}, {"fail", "Level \"1\"\\\n"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        auto json = nlohmann::json::parse(lines[i]);
        ASSERT_TRUE(json.is_object());
        EXPECT_EQ(json.size(), 4u);
        EXPECT_EQ(json["type"], "progression");
        EXPECT_EQ(json["status"], expected[i].first);
        EXPECT_EQ(json["name"], expected[i].second);
        // Same-format UTC stamps sort as text.
        const std::string time = json["time"];
        // Comparing stamps as text only follows time order when they have equal width, hence the
        // size check before the two bounds.
        EXPECT_EQ(time.size(), before.size());
        EXPECT_LE(before, time);
        EXPECT_LE(time, after);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsServiceTest, EventsBeforeInitializeAreDroppedWithAWarning) {
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_TRUE(AnalyticsService::FilePath().empty());
    // A folder is available from here on, yet the send below must still be dropped: having a
    // DataFolder doesn't replace the call to Initialize.
    DataFolder::Set(tmp.path());

    AnalyticsService::SendProgression(ProgressionStatus::Start, "Level_3");
    EXPECT_EQ(log.CountWith(LogType::Warning, {"not initialised", "start", "Level_3"}), 1);

    AnalyticsService::Initialize();
    AnalyticsService::SendProgression(ProgressionStatus::Fail, "Level_3");
    const auto lines = ReadLines(tmp / "analytics.ndjson");
    // One line, not two: the early Start event was discarded rather than queued for writing after
    // Initialize.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["status"], "fail");
}

TEST_F(AnalyticsServiceTest, InitializeChoosesTheFolderOnce) {
    TempFolder other;
    DataFolder::Set(tmp.path());
    AnalyticsService::Initialize();
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    EXPECT_EQ(AnalyticsService::FilePath(), tmp / "analytics.ndjson");

    // Neither an explicit path nor a changed DataFolder moves the file once it is chosen; it takes
    // a Reset to choose again.
    AnalyticsService::Initialize(other.path());
    DataFolder::Set(other.path());
    AnalyticsService::Initialize();
    EXPECT_EQ(AnalyticsService::FilePath(), tmp / "analytics.ndjson");

    AnalyticsService::Reset();
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_TRUE(AnalyticsService::FilePath().empty());
    AnalyticsService::Initialize(other.path());
    EXPECT_EQ(AnalyticsService::FilePath(), other / "analytics.ndjson");
}

TEST_F(AnalyticsServiceTest, AnUnwritableFolderWarnsOnceAndRecordingResumesWhenItClears) {
    const auto blocker = tmp / "blocker";
    WriteText(blocker, "a regular file where the folder should be");
    // The parent of the chosen folder is a regular file, so the folder can't be created.
    // Initialize accepts this, and the trouble shows up at the first send.
    AnalyticsService::Initialize(blocker / "data");

    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(AnalyticsService::SendProgression(ProgressionStatus::Start, "Level_0"));
    // Three failed sends give one warning, because a run of failures is reported at its start and
    // then stays quiet.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.CountWith(LogType::Warning, {"not recorded", "Not a directory"}), 1);

    std::filesystem::remove(blocker);
    AnalyticsService::SendProgression(ProgressionStatus::Complete, "Level_0");
    const auto file = blocker / "data/analytics.ndjson";
    // The folder is created by the send that succeeds. The three Start events lost meanwhile are
    // not replayed, so Complete is the sole line.
    ASSERT_EQ(ReadLines(file).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(ReadLines(file)[0])["status"], "complete");
    EXPECT_EQ(log.CountWith(LogType::Log, {"recording again"}), 1);

    // A new run of failures is reported again.
    std::filesystem::remove_all(blocker);
    // The success in between ended the first run of failures, so these two sends add one warning
    // and the total goes from 1 to 2.
    WriteText(blocker, "blocked again");
    AnalyticsService::SendProgression(ProgressionStatus::Fail, "Level_0");
    AnalyticsService::SendProgression(ProgressionStatus::Fail, "Level_0");
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

} // namespace
} // namespace engine

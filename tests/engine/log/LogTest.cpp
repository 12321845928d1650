/*
 * Checks that Log hands each line to its listeners in the order they were added, and that one
 * which throws or is removed in mid-line does not disturb the others. Listen adds listeners that
 * write to the fixture's lines, where a test can see who heard what.
 */
#include "engine/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using ::testing::ElementsAre;

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        // These listeners capture the fixture, so they must be gone before it is destroyed. An id
        // that a test has already removed is simply removed again.
        for (auto id : ids)
            Log::RemoveListener(id);
        Log::SetEcho(true);
    }
    Log::ListenerId Listen(std::string tag) {
        auto id =
            Log::AddListener([this, tag](const std::string& m, const std::string&, LogType t) {
                lines.push_back(tag + " " + Log::TypeName(t) + " " + m);
            });
        ids.push_back(id);
        return id;
    }
    std::vector<std::string> lines;
    std::vector<Log::ListenerId> ids;
};

TEST_F(LogTest, ListenersHearEverySeverityInTheOrderTheyWereAdded) {
    Listen("a");
    Listen("b");
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::Assert("four");
    // The text heard is the exception's what().
    Log::Exception(std::make_exception_ptr(std::runtime_error("five")));
    EXPECT_THAT(lines, ElementsAre("a log one", "b log one", "a warning two", "b warning two",
                                   "a error three", "b error three", "a assert four",
                                   "b assert four", "a exception five", "b exception five"));
}

TEST_F(LogTest, RemovingAListenerDuringALineTakesEffectFromTheNextOne) {
    // Captured by reference, since the remover has to be added first, before the id it will remove
    // exists.
    Log::ListenerId second = 0;
    ids.push_back(Log::AddListener(
        [&](const std::string&, const std::string&, LogType) { Log::RemoveListener(second); }));
    second = Listen("second");
    Log::Info("first line");
    Log::Info("second line");
    EXPECT_THAT(lines, ElementsAre("second log first line"));
}

TEST_F(LogTest, AFailingListenerDoesNotStopTheOthers) {
    // Added first, so it throws before "ok" has had its turn.
    ids.push_back(Log::AddListener([](const std::string&, const std::string&, LogType) {
        throw std::runtime_error("listener broke");
    }));
    Listen("ok");
    Log::Error("still heard");
    EXPECT_THAT(lines, ElementsAre("ok error still heard"));
}

} // namespace
} // namespace engine

/*
 * Checks the producer side of a task: a source is settled once, with a result or an exception, and
 * its task shows the outcome to readers. Later attempts are refused, by a throw from the Set forms
 * and by false from the Try forms.
 */
#include "engine/async/TaskCompletionSource.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

std::exception_ptr Error(const char* what) {
    return std::make_exception_ptr(std::runtime_error(what));
}

TEST(TaskCompletionSourceTest, SettingTwiceThrowsAndTheTryFormsSayFalse) {
    TaskCompletionSource<int> source;
    const TaskCompletionSource<int> copy = source; // copies share the task
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_EQ(copy.Task().Result(), 1);
    EXPECT_THROW(source.SetResult(2), std::logic_error);
    EXPECT_THROW(source.SetException(Error("late")), std::logic_error);
    EXPECT_FALSE(source.TrySetResult(3));
    EXPECT_FALSE(source.TrySetException(Error("late")));
    // The refused values 2 and 3 and the late exceptions left the first result untouched.
    EXPECT_EQ(source.Task().Result(), 1);
}

TEST(TaskCompletionSourceTest, AFailureSticksAndAResultAfterItIsRefused) {
    engine::testing::LogCapture log;
    TaskCompletionSource<void> source;
    // A null exception is rejected before anything is stored, so the source stays open and can
    // still be settled below.
    EXPECT_THROW(source.SetException(nullptr), std::invalid_argument);
    EXPECT_FALSE(source.Task().IsCompleted());
    source.SetException(Error("first"));
    EXPECT_THROW(source.SetResult(), std::logic_error);
    EXPECT_FALSE(source.TrySetResult());
    Task<void> task = source.Task();
    EXPECT_TRUE(task.IsFaulted());
    try {
        task.Result();
        FAIL() << "Result() should rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
}

TEST(TaskCompletionSourceTest, AnUnobservedFailureIsLoggedWhenTheLastHandleGoes) {
    engine::testing::LogCapture log;
    {
        // The inner scope ends the source, which holds the last handle. The failure is logged at
        // that point and not when it is set, since somebody could still have read it.
        TaskCompletionSource<std::string> source;
        source.SetException(Error("lost"));
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(log.Of(LogType::Exception), std::vector<std::string>{"lost"});
}

} // namespace

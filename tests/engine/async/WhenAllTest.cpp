/*
 * Checks WhenAll, which joins a list of tasks into one that completes after the last of them has
 * ended, whether by result or by failure. Three sources settled by hand let the tests choose the
 * order of endings.
 */
#include "engine/async/WhenAll.h"
#include "engine/async/TaskCompletionSource.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

class WhenAllTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroySuspendedTasks();
        EXPECT_EQ(LiveTaskCount(), 0u);
    }
    engine::testing::LogCapture log;
    TaskCompletionSource<void> a, b, c;
};

TEST_F(WhenAllTest, CompletesOnceEveryTaskHasEnded) {
    Task<void> all = WhenAll({a.Task(), b.Task(), c.Task()});
    // The tasks end in a different order from the list, and the joined task completes with
    // whichever comes last.
    c.SetResult();
    a.SetResult();
    EXPECT_FALSE(all.IsCompleted());
    b.SetResult();
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.IsFaulted());
}

TEST_F(WhenAllTest, FailsWithTheFirstFailureInListOrderOnceAllHaveEnded) {
    Task<void> all = WhenAll({a.Task(), b.Task(), c.Task()});
    // Here c fails first in time but b comes first in the list, so b's error is the one reported,
    // and not before a has ended too.
    c.SetException(std::make_exception_ptr(std::runtime_error("c")));
    b.SetException(std::make_exception_ptr(std::runtime_error("b")));
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult();
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.Result();
        FAIL() << "Result() should rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "b");
    }
}

TEST_F(WhenAllTest, AnEmptyListCompletesAtOnce) {
    // With no task left to finish it later, the joined task has to be complete on return or an
    // awaiting caller would hang.
    Task<void> all = WhenAll({});
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.IsFaulted());
}

} // namespace

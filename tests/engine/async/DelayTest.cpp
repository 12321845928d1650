/*
 * Checks Delay, an awaitable wait that the current Scheduler completes from Update once enough
 * real time has passed. The fixture owns a clock and a scheduler and drives them by hand, so no
 * test really sleeps. A waiting coroutine resumes inside the Update that finds it due.
 */
#include "engine/async/Delay.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

constexpr std::int64_t kStep = 10 * Clock::kNsPerMs;

class DelayTest : public ::testing::Test {
protected:
    // Delay takes no scheduler argument and finds this one through the current setting, so it must
    // be in place before a test starts a wait.
    DelayTest() { Scheduler::SetCurrent(&scheduler); }
    void TearDown() override {
        // Suspended frames are destroyed while the scheduler and clock still exist, as the members
        // go only after TearDown.
        DestroySuspendedTasks();
        EXPECT_EQ(LiveTaskCount(), 0u);
        Scheduler::SetCurrent(nullptr);
    }
    void Step(int frames = 1, std::int64_t ns = kStep) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so that Update sees the new time; in the other order each
            // wait would end a frame late.
            clock.Advance(ns);
            scheduler.Update();
        }
    }
    // Frames until `task` completes (stops counting at `limit`).
    int StepsUntil(const Task<void>& task, int limit = 1000) {
        int steps = 0;
        while (!task.IsCompleted() && steps < limit) {
            Step();
            ++steps;
        }
        return steps;
    }

    engine::testing::LogCapture log;
    Clock clock;
    Scheduler scheduler{clock};
};

// The frame keeps a reference to `order`, so the vector must outlive the wait or the wait must be
// destroyed first.
Task<void> AfterDelay(int ms, std::vector<int>& order, int id) {
    co_await Delay(ms);
    order.push_back(id);
}

TEST_F(DelayTest, ResumesInTheUpdateWhereItsRealTimeIsReached) {
    std::vector<int> order;
    // Starts the wait at 20 ms rather than 0, so it is due at 50 ms: not after two more steps, but
    // on the third.
    Step(2);
    Task<void> task = AfterDelay(30, order, 1);
    Step(2);
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(DelayTest, WaitsResumeByDueTimeThenInStartOrder) {
    std::vector<int> order;
    std::vector<Task<void>> tasks;
    const int delays[] = {30, 20, 30, 20, 10};
    for (int i = 0; i < 5; ++i)
        tasks.push_back(AfterDelay(delays[i], order, i + 1));
    Step(1, 50 * Clock::kNsPerMs); // all due in one Update
    // Task 5 is due at 10 ms, tasks 2 and 4 at 20, tasks 1 and 3 at 30; equal times keep the order
    // in which they began.
    EXPECT_EQ(order, (std::vector<int>{5, 2, 4, 1, 3}));
}

class DelayTimeScaleTest : public DelayTest, public ::testing::WithParamInterface<float> {};

TEST_P(DelayTimeScaleTest, TakesItsMillisecondsOfRealTimeWhateverTheTimeScale) {
    clock.SetTimeScale(GetParam());
    Step(3);
    const std::int64_t start = clock.RealTimeNs();
    Task<void> task = Delay(300);
    // 300 ms at 10 ms of real time a step is 30 steps, at every scale.
    EXPECT_EQ(StepsUntil(task), 30);
    EXPECT_EQ(clock.RealTimeNs() - start, 300 * Clock::kNsPerMs);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayTimeScaleTest, ::testing::Values(0.05f, 1.0f, 2.0f));

TEST_F(DelayTest, ZeroOrNegativeCompletesAtOnce) {
    for (int ms : {0, -5}) {
        std::vector<int> order;
        Task<void> task = AfterDelay(ms, order, 1);
        EXPECT_TRUE(task.IsCompleted()) << ms;
        EXPECT_EQ(order, std::vector<int>{1}) << ms;
    }
}

TEST_F(DelayTest, FailsWithoutACurrentScheduler) {
    // The error is carried by the returned task; the call to Delay itself doesn't throw.
    Scheduler::SetCurrent(nullptr);
    Task<void> task = Delay(10);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

TEST_F(DelayTest, APendingDelayCleanedAtShutdownResumesNothingWhenItComesDue) {
    std::vector<int> order;
    Task<void> task = AfterDelay(50, order, 1);
    DestroySuspendedTasks();
    EXPECT_EQ(LiveTaskCount(), 0u);
    // Runs to 100 ms, past the due time of 50, to show that the scheduler doesn't resume a frame
    // that has been freed.
    Step(10);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(task.IsCompleted());
}

} // namespace

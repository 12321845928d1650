/*
 * Checks coroutine tasks from start to cleanup. A task runs at once up to its first unfinished
 * wait, and settling the awaited source resumes it inside that same call, so the tests need no
 * threads or loop. Failures travel to whoever awaits or asks for the result, and are logged if
 * nobody does. LiveTaskCount counts coroutine frames that still exist, and DestroySuspendedTasks
 * frees those still waiting.
 */
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

class TaskTest : public ::testing::Test {
protected:
    // Frees what a test left waiting, then checks that no frame leaked into the next test.
    void TearDown() override {
        DestroySuspendedTasks();
        EXPECT_EQ(LiveTaskCount(), 0u);
    }
    engine::testing::LogCapture log;
};

// The trace shows on which side of the wait the coroutine stands. It is held by reference, so it
// must live as long as the frame may run.
Task<int> AddAfter(Task<int> input, int add, Trace& trace) {
    trace.push_back("before");
    const int value = co_await input;
    trace.push_back("after");
    co_return value + add;
}

Task<void> RecordAfter(Task<void> gate, std::vector<int>& order, int id) {
    co_await gate;
    order.push_back(id);
}

Task<int> FailAfter(Task<void> gate) {
    co_await gate;
    throw std::runtime_error("boom");
}

Task<std::string> CatchFrom(Task<int> inner) {
    std::string caught = "nothing";
    // The awaited failure is rethrown at the co_await, so an ordinary catch handles it and this
    // task itself completes normally.
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
    co_return caught;
}

TEST_F(TaskTest, RunsSynchronouslyToItsFirstWaitAndResumesInsideTheCompletion) {
    Trace trace;
    TaskCompletionSource<int> source;
    Task<int> task = AddAfter(source.Task(), 1, trace);
    EXPECT_EQ(trace, Trace{"before"});
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::logic_error);
    // The count is 1 for AddAfter's frame; the source's own task has no coroutine behind it and
    // isn't counted.
    EXPECT_EQ(LiveTaskCount(), 1u);

    // The rest of AddAfter runs before SetResult returns, so the checks can follow directly.
    source.SetResult(41);
    EXPECT_EQ(trace, (Trace{"before", "after"}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(LiveTaskCount(), 0u); // the frame freed itself
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesAtOnce) {
    TaskCompletionSource<int> source;
    source.SetResult(1);
    Trace trace;
    Task<int> task = AddAfter(source.Task(), 1, trace);
    EXPECT_EQ(trace, (Trace{"before", "after"}));
    EXPECT_EQ(task.Result(), 2);
}

TEST_F(TaskTest, WaitersOnOneTaskResumeInTheOrderTheyBeganWaiting) {
    TaskCompletionSource<void> gate;
    const Task<void> shared = gate.Task();
    std::vector<int> order;
    std::vector<Task<void>> waiters;
    // Ids out of numeric order tell start order apart from sorted or reversed order.
    for (int id : {3, 1, 2})
        waiters.push_back(RecordAfter(shared, order, id));
    EXPECT_TRUE(order.empty());
    gate.SetResult();
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    for (const Task<void>& w : waiters)
        EXPECT_TRUE(w.IsCompleted());
}

TEST_F(TaskTest, AFailurePassesToTheAwaitingCallerAndToResult) {
    TaskCompletionSource<void> gate;
    Task<int> failing = FailAfter(gate.Task());
    Task<std::string> caller = CatchFrom(failing);
    gate.SetResult();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(caller.Result(), "boom");
    EXPECT_FALSE(caller.IsFaulted());
    // Drops the test's handle to the failed task. With the failure already seen by the await and
    // by Result(), this must not log it.
    failing = {};
    EXPECT_TRUE(log.Of(LogType::Exception).empty()); // it was observed
}

TEST_F(TaskTest, AFailureNobodyObservedIsLoggedWhenTheLastHandleGoes) {
    TaskCompletionSource<void> gate;
    {
        Task<int> task = FailAfter(gate.Task());
        // IsFaulted() on a copy only looks at the state and doesn't count as observing the
        // failure, so it is still logged once both handles are gone.
        Task<int> copy = task;
        gate.SetResult();
        EXPECT_TRUE(copy.IsFaulted());
        EXPECT_TRUE(log.Of(LogType::Exception).empty());
    }
    EXPECT_EQ(log.Of(LogType::Exception), Trace{"boom"});
}

TEST_F(TaskTest, ADetachedFailureIsLoggedOnceAsAnException) {
    TaskCompletionSource<void> gate;
    Task<int> task = FailAfter(gate.Task());
    // Detach says that nobody will look at the outcome, so the failure is logged as soon as it
    // happens, although `task` still holds a handle.
    task.Detach();
    EXPECT_TRUE(log.Lines().empty());
    gate.SetResult();
    EXPECT_EQ(log.Of(LogType::Exception), Trace{"boom"});
    // The detached failure was already reported; releasing the handle must not report it a second
    // time.
    task = {};
    EXPECT_EQ(log.Lines().size(), 1u);

    // Detaching one that has already failed logs it then.
    TaskCompletionSource<void> done;
    done.SetResult();
    // The gate is already open, so FailAfter fails before it returns. Nothing is logged while the
    // handle could still be asked, until Detach gives that up.
    Task<int> failed = FailAfter(done.Task());
    EXPECT_EQ(log.Lines().size(), 1u);
    failed.Detach();
    failed = {};
    EXPECT_EQ(log.Of(LogType::Exception), (Trace{"boom", "boom"}));
}

TEST_F(TaskTest, EmptyTaskRefusesResultAndAwait) {
    Task<int> empty;
    EXPECT_FALSE(empty.Valid());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW(empty.Result(), std::logic_error);
    Trace trace;
    // Awaiting an empty task doesn't throw out of the call to AddAfter; the logic_error comes from
    // the Result() of the task that awaited it.
    Task<int> awaiting = AddAfter(empty, 0, trace);
    EXPECT_THROW(awaiting.Result(), std::logic_error);
}

Task<void> HoldAndWait(Task<void> gate, std::shared_ptr<int> held, bool& resumed) {
    co_await gate;
    resumed = true;
    ++*held;
}

Task<void> Outer(Task<void> gate, std::shared_ptr<int> held, bool& resumed) {
    // The flag is shared with the inner coroutine, so finding it false later proves that neither
    // of the two ran on.
    co_await HoldAndWait(gate, held, resumed);
    resumed = true;
}

TEST_F(TaskTest, DestroySuspendedTasksFreesPendingFramesAndALaterCompletionResumesNothing) {
    TaskCompletionSource<void> never;
    auto held = std::make_shared<int>(0);
    bool innerResumed = false, outerResumed = false;
    Task<void> outer = Outer(never.Task(), held, outerResumed);
    Task<void> inner = HoldAndWait(never.Task(), held, innerResumed);
    // Three frames: Outer, the HoldAndWait it awaits, and the separate HoldAndWait started here.
    EXPECT_EQ(LiveTaskCount(), 3u);
    EXPECT_GT(held.use_count(), 1);

    DestroySuspendedTasks();
    EXPECT_EQ(LiveTaskCount(), 0u);
    EXPECT_EQ(held.use_count(), 1); // the frames' locals were destroyed

    // The source outlives its waiters. Completing it must not touch their freed frames, and the
    // handle to `outer` stays usable but incomplete.
    never.SetResult();
    EXPECT_FALSE(innerResumed);
    EXPECT_FALSE(outerResumed);
    EXPECT_FALSE(outer.IsCompleted());
    EXPECT_EQ(*held, 0);
}

Task<void> ShutDownAfter(Task<void> gate, bool& finished) {
    co_await gate;
    // Called from a frame that is itself running, so that frame must be left alone; destroying it
    // would free the code's own locals before the next line.
    DestroySuspendedTasks();
    finished = true;
}

TEST_F(TaskTest, DestroySuspendedTasksFromARunningTaskSparesItAndSkipsDestroyedWaiters) {
    TaskCompletionSource<void> gate, never;
    auto held = std::make_shared<int>(0);
    bool finished = false, pendingResumed = false, laterResumed = false;
    Task<void> pending = HoldAndWait(never.Task(), held, pendingResumed);
    Task<void> shutdown = ShutDownAfter(gate.Task(), finished);
    // Waits on the same gate after the shutdown task, so it is destroyed before its turn.
    Task<void> later = HoldAndWait(gate.Task(), held, laterResumed);

    // Resumes the shutdown task first, which destroys `later` while SetResult is still working
    // through the waiters. That walk has to notice the loss and not resume a freed frame.
    gate.SetResult();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(shutdown.IsCompleted());
    EXPECT_FALSE(laterResumed);
    EXPECT_FALSE(later.IsCompleted());
    EXPECT_FALSE(pendingResumed);
    // The shutdown task's frame was spared but then freed itself on finishing, so none are left,
    // and the one reference to `held` is the test's own.
    EXPECT_EQ(LiveTaskCount(), 0u);
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace

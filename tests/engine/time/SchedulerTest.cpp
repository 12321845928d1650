/*
 * Drives a scheduler by hand with a clock the tests control and checks when routines and delayed
 * calls run, in what order, and how they end. Start runs a routine up to its first wait; after
 * that it moves on only inside Update. The small routines at file level report through references
 * to the test's locals, so those locals must outlive them.
 */
#include "engine/time/Scheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Only the scheduler's own waits may be awaited inside a routine.
template <class A>
concept AwaitableInRoutine = requires(Routine::promise_type& p, A a) {
    // Once a promise has await_transform, each co_await in the routine's body goes through it, so
    // what it refuses cannot be awaited there.
    p.await_transform(std::move(a));
};
// A valid awaitable by the language's rules, so its rejection below comes from the promise.
struct ForeignAwaitable {
    bool await_ready() const noexcept { return true; }
    void await_suspend(coro::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
static_assert(AwaitableInRoutine<NextFrame>);
static_assert(AwaitableInRoutine<WaitSeconds>);
static_assert(AwaitableInRoutine<const WaitRealSeconds&>);
static_assert(!AwaitableInRoutine<ForeignAwaitable>);
static_assert(!AwaitableInRoutine<coro::suspend_always>);
static_assert(!AwaitableInRoutine<double>);

// Whole nanoseconds, so steps add up without rounding: 30 of them are exactly 0.3 s.
constexpr std::int64_t kStep = 10 * Clock::kNsPerMs;
using Trace = std::vector<std::string>;

class SchedulerTest : public ::testing::Test {
protected:
    void Step(int frames = 1, std::int64_t ns = kStep) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(ns);
            scheduler.Update();
        }
    }

    engine::testing::LogCapture log;
    Clock clock;
    Scheduler scheduler{clock};
};

Routine TraceOneFrame(Trace& trace) {
    trace.push_back("start");
    co_await NextFrame{};
    trace.push_back("resumed");
}

Routine RecordFrames(const Clock& clock, std::vector<std::uint64_t>& frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame{};
        frames.push_back(clock.FrameCount());
    }
}

// held is taken by value, so the routine's frame owns a copy; the tests read held.use_count() to
// see whether that frame has been destroyed.
Routine CountForever(int& count, std::shared_ptr<int> held) {
    for (;;) {
        ++count;
        ++*held;
        co_await NextFrame{};
    }
}

template <class Wait> Routine ResumeAfter(Wait wait, int& resumes) {
    co_await wait;
    ++resumes;
}

TEST_F(SchedulerTest, StartRunsToTheFirstWaitAndUpdateResumesIt) {
    Trace trace;
    const RoutineId id = scheduler.Start(TraceOneFrame(trace));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(trace, Trace{"start"});
    EXPECT_TRUE(scheduler.IsRunning(id));
    Step();
    EXPECT_EQ(trace, (Trace{"start", "resumed"}));
    EXPECT_FALSE(scheduler.IsRunning(id));
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

TEST_F(SchedulerTest, NextFrameResumesExactlyOneFrameLater) {
    std::vector<std::uint64_t> early, nested;
    Step(2);
    // Started in frame 3 before its Update (as a per-frame hook would): not in frame 3.
    clock.Advance(kStep);
    scheduler.Start(RecordFrames(clock, early, 3));
    scheduler.Update();
    EXPECT_TRUE(early.empty());
    Step(3);
    EXPECT_EQ(early, (std::vector<std::uint64_t>{4, 5, 6}));

    // Started from inside frame 7's Update: resumes in frame 8.
    struct Spawn {
        static Routine Run(Scheduler& s, const Clock& c, std::vector<std::uint64_t>& out) {
            // Started in frame 6, this resumes in frame 7, so the inner Start happens while the
            // scheduler is busy resuming routines.
            co_await NextFrame{};
            s.Start(RecordFrames(c, out, 1));
        }
    };
    scheduler.Start(Spawn::Run(scheduler, clock, nested));
    Step();
    EXPECT_TRUE(nested.empty());
    Step();
    EXPECT_EQ(nested, std::vector<std::uint64_t>{8});
}

class WaitTimeScaleTest : public SchedulerTest, public ::testing::WithParamInterface<float> {};

TEST_P(WaitTimeScaleTest, WaitSecondsFollowsGameTimeAndWaitRealSecondsDoesNot) {
    clock.SetTimeScale(GetParam());
    // Begin at a time other than zero: a due time that left out the current time would come 2
    // steps early at scale 1.
    Step(2);
    int game = 0, real = 0;
    scheduler.Start(ResumeAfter(WaitSeconds{0.3}, game));
    scheduler.Start(ResumeAfter(WaitRealSeconds{0.3}, real));
    int gameSteps = -1, realSteps = -1;
    // The slowest scale, 0.05, needs 30 / 0.05 = 600 steps; the limit of 1000 ends the loop if a
    // wait never resumes.
    for (int step = 1; step <= 1000 && (gameSteps < 0 || realSteps < 0); ++step) {
        Step();
        if (game && gameSteps < 0)
            gameSteps = step;
        if (real && realSteps < 0)
            realSteps = step;
    }
    EXPECT_EQ(gameSteps, static_cast<int>(std::lround(30 / GetParam())));
    EXPECT_EQ(realSteps, 30);
    Step(5);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitTimeScaleTest, ::testing::Values(1.0f, 0.5f, 2.0f, 0.05f));

TEST_F(SchedulerTest, EighteenSixtiethsOfASecondReachPointThree) {
    int resumes = 0;
    scheduler.Start(ResumeAfter(WaitSeconds{0.3}, resumes));
    // The division drops a fraction: 18 steps of 16,666,666 ns make 299,999,988 ns, 12 short of
    // 0.3 s. The wait must count as over all the same, while 17 steps must not be enough.
    Step(17, Clock::kNsPerSecond / 60);
    EXPECT_EQ(resumes, 0);
    Step(1, Clock::kNsPerSecond / 60);
    EXPECT_EQ(resumes, 1);
}

Routine ZeroWaits(int& count) {
    for (;;) {
        ++count;
        co_await WaitSeconds{0};
        ++count;
        co_await WaitRealSeconds{0};
    }
}

TEST_F(SchedulerTest, AZeroWaitBegunDuringUpdateWaitsForTheNextUpdate) {
    int count = 0;
    scheduler.Start(ZeroWaits(count));
    EXPECT_EQ(count, 1);
    // The resumed routine begins a real-time wait that is due at once, and real time is handled
    // after game time in the same Update. It must still be held over, or count would be 3 here.
    Step();
    EXPECT_EQ(count, 2);
    Step(3);
    EXPECT_EQ(count, 5);
}

TEST_F(SchedulerTest, StopFromOutsideDestroysTheFrameAndUnknownIdsAreIgnored) {
    int count = 0;
    auto held = std::make_shared<int>(0);
    const RoutineId id = scheduler.Start(CountForever(count, held));
    Step(2);
    EXPECT_EQ(count, 3);
    scheduler.Stop(id);
    EXPECT_FALSE(scheduler.IsRunning(id));
    // Only the test's own pointer is left, so Stop itself destroyed the frame, without waiting for
    // another Update.
    EXPECT_EQ(held.use_count(), 1);
    Step(3);
    EXPECT_EQ(count, 3);
    scheduler.Stop(id);
    scheduler.Stop(0);
    scheduler.Stop(987654);
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

// self is a reference because the id is known only once Start returns. The routine first reads it
// after a wait, when the caller has assigned it.
Routine StopsItself(Scheduler& s, const RoutineId& self, int& steps) {
    co_await NextFrame{};
    s.Stop(self);
    ++steps; // runs on to the next wait...
    co_await NextFrame{};
    ++steps; // ...and never past it
}

TEST_F(SchedulerTest, StopFromInsideEndsTheRoutineAtItsNextWait) {
    int steps = 0;
    RoutineId id = 0;
    id = scheduler.Start(StopsItself(scheduler, id, steps));
    Step();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(scheduler.IsRunning(id));
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
    Step(3);
    EXPECT_EQ(steps, 1);
}

TEST_F(SchedulerTest, ARoutineOfADeadOwnerIsStoppedNotResumed) {
    int count = 0, other = 0;
    auto held = std::make_shared<int>(0);
    auto owner = std::make_shared<int>(0);
    // The third argument tracks the owner's lifetime without prolonging it, so resetting owner
    // below is enough to make it dead.
    scheduler.Start(CountForever(count, held), owner.get(), owner);
    scheduler.Start(CountForever(other, std::make_shared<int>(0)));
    Step();
    EXPECT_EQ(count, 2);
    owner.reset();
    Step(2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(held.use_count(), 1);

    // An owner already gone starts nothing.
    std::weak_ptr<void> dead = std::make_shared<int>(0);
    int never = 0;
    // The temporary behind dead went at the end of its statement, so dead has expired. The refused
    // routine is destroyed as well, which gives back its copy of held.
    EXPECT_EQ(scheduler.Start(CountForever(never, held), &never, dead), 0u);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(SchedulerTest, StopAllOfStopsOnlyThatOwnersRoutines) {
    int a = 0, b = 0, c = 0;
    int ownerA = 0, ownerB = 0;
    auto held = std::make_shared<int>(0);
    const RoutineId idA = scheduler.Start(CountForever(a, held), &ownerA);
    scheduler.Start(CountForever(b, held), &ownerA);
    const RoutineId idC = scheduler.Start(CountForever(c, held), &ownerB);
    // These routines were started with an address and no lifetime, so the address alone decides
    // which ones stop.
    scheduler.StopAllOf(&ownerA);
    scheduler.StopAllOf(&c); // no routines: nothing happens
    Step(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(scheduler.IsRunning(idA));
    EXPECT_TRUE(scheduler.IsRunning(idC));
}

// Fails either inside Start or inside a later Update, and both must end up in the log.
Routine Throws(bool atOnce) {
    if (!atOnce)
        co_await NextFrame{};
    throw std::runtime_error(atOnce ? "failed at once" : "failed later");
}

TEST_F(SchedulerTest, AFailingRoutineIsLoggedAsAnExceptionAndEnds) {
    int count = 0;
    scheduler.Start(CountForever(count, std::make_shared<int>(0)));
    const RoutineId now = scheduler.Start(Throws(true));
    const RoutineId later = scheduler.Start(Throws(false));
    EXPECT_FALSE(scheduler.IsRunning(now));
    EXPECT_TRUE(scheduler.IsRunning(later));
    Step();
    EXPECT_FALSE(scheduler.IsRunning(later));
    EXPECT_EQ(log.Of(LogType::Exception), (Trace{"failed at once", "failed later"}));
    Step();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(scheduler.RoutineCount(), 1u);
}

template <class Wait> Routine Note(Wait wait, Trace& trace, std::string name) {
    co_await wait;
    trace.push_back(name);
}

TEST_F(SchedulerTest, OneUpdateResumesFramesThenGameTimeThenRealTimeEachByDueThenStart) {
    Trace trace;
    Step();
    const std::int64_t now = clock.RealTimeNs();
    scheduler.Start(Note(WaitRealSeconds{0.01}, trace, "real wait"));
    // AtRealTime takes an absolute time in nanoseconds, while the waits and CallLater take a delay
    // in seconds.
    scheduler.AtRealTime(now + 5 * Clock::kNsPerMs, [&] { trace.push_back("early real call"); });
    scheduler.AtRealTime(now + kStep, [&] { trace.push_back("real call"); });
    scheduler.Start(Note(WaitSeconds{0.01}, trace, "game wait 1"));
    scheduler.CallLater(nullptr, {}, "call", 0.005, [&] { trace.push_back("early game call"); });
    scheduler.Start(Note(NextFrame{}, trace, "next frame"));
    scheduler.Start(Note(WaitSeconds{0.01}, trace, "game wait 2"));
    scheduler.CallLater(nullptr, {}, "call", 0.01, [&] { trace.push_back("game call"); });
    // This single 10 ms step makes everything due. Within each kind of time the 5 ms entry goes
    // first, and those due at 10 ms keep their starting order, waits and calls mixed.
    Step();
    EXPECT_EQ(trace, (Trace{"next frame", "early game call", "game wait 1", "game wait 2",
                            "game call", "early real call", "real wait", "real call"}));
}

TEST_F(SchedulerTest, ManyStoppedLongWaitsLeaveTheOthersOnTime) {
    // Stopped waits leave entries behind that get swept; the survivors must keep their order.
    Trace trace;
    std::vector<RoutineId> longWaits;
    for (int i = 0; i < 300; ++i) {
        // Gives 10 to 100 ms: i = 0 waits 10 ms, i = 1 waits 80 ms, i = 3 waits 20 ms. As 7 and 10
        // share no factor, each of the ten lengths comes up 30 times.
        const double seconds = 0.01 * (1 + (i * 7) % 10);
        scheduler.Start(Note(WaitSeconds{seconds}, trace, std::to_string(i)));
        longWaits.push_back(scheduler.Start(Note(WaitSeconds{1000}, trace, "never")));
        scheduler.Stop(scheduler.Start(Note(NextFrame{}, trace, "stopped")));
    }
    // Keeps one in ten, so 270 of the 300 long waits are stopped and 30 remain, due far beyond the
    // steps below.
    for (std::size_t i = 0; i < longWaits.size(); ++i)
        if (i % 10 != 0)
            scheduler.Stop(longWaits[i]);
    Step(10);
    Trace expected;
    for (int round = 1; round <= 10; ++round)
        for (int i = 0; i < 300; ++i)
            if (1 + (i * 7) % 10 == round)
                expected.push_back(std::to_string(i));
    EXPECT_EQ(trace, expected);
}

TEST_F(SchedulerTest, DestroyingTheSchedulerDestroysRoutinesStillRunning) {
    auto held = std::make_shared<int>(0);
    int count = 0;
    {
        Scheduler local(clock);
        Scheduler::SetCurrent(&local);
        local.Start(CountForever(count, held));
        local.Start(ResumeAfter(WaitSeconds{5}, count));
        EXPECT_GT(held.use_count(), 1);
    }
    EXPECT_EQ(held.use_count(), 1);
    // The destroyed scheduler was the current one, so the pointer to it has to be cleared.
    EXPECT_EQ(Scheduler::Current(), nullptr);
}

} // namespace

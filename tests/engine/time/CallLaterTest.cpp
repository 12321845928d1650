/*
 * Tests Scheduler's delayed calls on a Clock moved by hand: Step advances it by 10 ms and runs one
 * Update per frame, so the frame in which a call fires is exact and no test waits. A call carries
 * an owner address, a name and a token, and it is dropped once the token's object has died. The
 * fixture's owner serves as both address and token.
 */
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr std::int64_t kStep = 10 * Clock::kNsPerMs;

class CallLaterTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kStep);
            scheduler.Update();
        }
    }

    engine::testing::LogCapture log;
    Clock clock;
    // Members are built in the order of declaration, so clock has to stay above the scheduler that
    // takes it.
    Scheduler scheduler{clock};
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

struct FireCase {
    float timeScale;
    double seconds;
    std::uint64_t frame; // the frame whose Update fires it
};

void PrintTo(const FireCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << ", " << c.seconds << " s";
}

class CallLaterTimingTest : public CallLaterTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(CallLaterTimingTest, FiresOnceAtTheRightGameTime) {
    const FireCase c = GetParam();
    clock.SetTimeScale(c.timeScale);
    std::vector<std::uint64_t> fired;
    scheduler.CallLater(owner.get(), owner, "ping", c.seconds,
                        [&] { fired.push_back(clock.FrameCount()); });
    EXPECT_TRUE(scheduler.IsCallPending(owner.get(), "ping"));
    // An empty name stands for any call of this owner.
    EXPECT_TRUE(scheduler.IsCallPending(owner.get(), ""));
    EXPECT_FALSE(scheduler.IsCallPending(owner.get(), "pong"));
    // The 20 extra frames would reveal a call that fires a second time.
    Step(static_cast<int>(c.frame) + 20);
    EXPECT_EQ(fired, std::vector<std::uint64_t>{c.frame});
    EXPECT_FALSE(scheduler.IsCallPending(owner.get(), "ping"));
}

// A frame adds 10 ms times the scale. For 0.05 s that takes 5 frames at scale 1 and 10 at scale
// 0.5; at scale 2 the time is 40 ms after two frames and 60 after three, so frame 3 fires it. Zero
// and negative delays fire in the first Update.
INSTANTIATE_TEST_SUITE_P(Cases, CallLaterTimingTest,
                         ::testing::Values(FireCase{1, 0.05, 5}, FireCase{0.5f, 0.05, 10},
                                           FireCase{2, 0.05, 3}, FireCase{1, 0, 1},
                                           FireCase{1, -1, 1}));

TEST_F(CallLaterTest, ACallOfAnOwnerThatDiedIsDropped) {
    int fired = 0;
    scheduler.CallLater(owner.get(), owner, "ping", 0.02, [&] { ++fired; });
    // The address is saved first because owner.get() is null after the reset.
    const void* address = owner.get();
    owner.reset();
    EXPECT_FALSE(scheduler.IsCallPending(address, "ping"));
    Step(5);
    EXPECT_EQ(fired, 0);

    // Without a token there is nothing to outlive: it always fires.
    scheduler.CallLater(nullptr, {}, "free", 0.02, [&] { ++fired; });
    Step(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(CallLaterTest, CancelByNameOrAllTouchesOnlyThatOwner) {
    auto other = std::make_shared<int>(0);
    std::vector<std::string> fired;
    auto note = [&](std::string s) { return [&fired, s] { fired.push_back(s); }; };
    scheduler.CallLater(owner.get(), owner, "a", 0.01, note("a"));
    scheduler.CallLater(owner.get(), owner, "b", 0.01, note("b"));
    scheduler.CallLater(owner.get(), owner, "a", 0.02, note("a2"));
    scheduler.CallLater(other.get(), other, "a", 0.01, note("other a"));

    scheduler.CancelCalls(owner.get(), "a");
    EXPECT_FALSE(scheduler.IsCallPending(owner.get(), "a"));
    EXPECT_TRUE(scheduler.IsCallPending(owner.get(), "b"));
    EXPECT_TRUE(scheduler.IsCallPending(other.get(), "a"));
    scheduler.CallLater(owner.get(), owner, "c", 0.01, note("c"));
    // The first cancel removed both calls named a, the later a2 included. The empty name now takes
    // b and c, and the other owner's a survives both cancels.
    scheduler.CancelCalls(owner.get(), "");
    EXPECT_FALSE(scheduler.IsCallPending(owner.get(), ""));
    Step(3);
    EXPECT_EQ(fired, std::vector<std::string>{"other a"});
}

TEST_F(CallLaterTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
    int fired = 0;
    // Both calls are due in the same Update, so the exception must not end that pass.
    scheduler.CallLater(owner.get(), owner, "bad", 0.01, [] { throw std::runtime_error("call"); });
    scheduler.CallLater(owner.get(), owner, "good", 0.01, [&] { ++fired; });
    Step();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(log.Of(LogType::Exception), std::vector<std::string>{"call"});
}

TEST_F(CallLaterTest, AZeroDelayCallMadeDuringUpdateWaitsForTheNextUpdate) {
    std::vector<std::uint64_t> frames;
    std::function<void()> again = [&] {
        frames.push_back(clock.FrameCount());
        // The callback schedules itself while Update is running. If Update also took calls added
        // during its own pass, all three would run in frame 1 instead of frames 1, 2 and 3.
        if (frames.size() < 3)
            scheduler.CallLater(owner.get(), owner, "again", 0, again);
    };
    scheduler.CallLater(owner.get(), owner, "again", 0, again);
    Step(5);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

} // namespace

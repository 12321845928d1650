/*
 * Checks how scripted mouse, touch and key events turn into per-frame state. The fixture connects
 * a ScriptedInput to an Input; a test queues events on the script, and each sample stands for one
 * frame that takes in what was queued since the one before. Down and up last a single frame while
 * held follows the press, so where the samples fall between the events decides what is expected.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The pointer's answers for one frame, compared as a whole so that a flag wrongly set fails the
// test as surely as one that is missing.
struct Flags {
    bool down, held, up;
    bool operator==(const Flags&) const = default;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetSource(&script); }
    // Each call moves on one frame, so two calls in a row also check that the one-frame flags
    // lapse.
    Flags Sample() {
        input.Sample();
        return {input.PointerDown(), input.PointerHeld(), input.PointerUp()};
    }
    Input input;
    ScriptedInput script;
};

TEST_F(InputTest, MousePressHoldRelease) {
    script.Press({10, 20});
    EXPECT_EQ(Sample(), (Flags{true, true, false}));
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));
    script.Move({30, 40});
    EXPECT_EQ(Sample(), (Flags{false, true, false}));
    EXPECT_EQ(input.PointerPosition(), Vec2(30, 40));
    script.Release({35, 45});
    EXPECT_EQ(Sample(), (Flags{false, false, true}));
    EXPECT_EQ(Sample(), (Flags{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportBoth) {
    script.Press({1, 1});
    script.Release({1, 1});
    // Held tells the state at the end of the frame, so a tap this short shows only in down and up.
    EXPECT_EQ(Sample(), (Flags{true, false, true}));
}

TEST_F(InputTest, FirstTouchIsThePrimaryPointer) {
    script.TouchBegin(7, {100, 100});
    EXPECT_EQ(Sample(), (Flags{true, true, false}));
    script.TouchBegin(8, {500, 500});
    script.TouchMove(7, {110, 100});
    // Finger 8 has just landed, yet down stays false because finger 7 still holds the pointer.
    EXPECT_EQ(Sample(), (Flags{false, true, false}));
    EXPECT_EQ(input.PointerPosition(), Vec2(110, 100));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // Delta is the movement since the last sample: 110 - 100 = 10 in x.
    EXPECT_EQ(input.Touches()[0].delta, Vec2(10, 0));
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Began);

    // The second finger lifting does not release the primary pointer.
    script.TouchEnd(8, {500, 500});
    EXPECT_EQ(Sample(), (Flags{false, true, false}));
    script.TouchEnd(7, {120, 100});
    EXPECT_EQ(Sample(), (Flags{false, false, true}));
    EXPECT_EQ(input.PointerPosition(), Vec2(120, 100));
    EXPECT_EQ(Sample(), (Flags{false, false, false}));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, AFingerTakingOverIsANewPressAndReusedIdsKeepTheirRelease) {
    script.TouchBegin(1, {10, 10});
    Sample();
    script.TouchEnd(1, {10, 10});
    script.TouchBegin(2, {50, 50});
    // The release gets this frame to itself and finger 2's press waits for the next, so the change
    // of fingers does not look like one long hold.
    EXPECT_EQ(Sample(), (Flags{false, false, true}));
    EXPECT_EQ(Sample(), (Flags{true, true, false}));
    EXPECT_EQ(input.PointerPosition(), Vec2(50, 50));
    script.TouchEnd(2, {50, 50});
    EXPECT_EQ(Sample(), (Flags{false, false, true}));

    // The same id lifted and put down again within one frame: both are reported.
    script.TouchBegin(0, {1, 1});
    Sample();
    script.TouchEnd(0, {1, 1});
    script.TouchBegin(0, {2, 2});
    // With a reused id both land in one frame: up belongs to the old touch, down and held to the
    // new one.
    EXPECT_EQ(Sample(), (Flags{true, true, true}));
}

TEST_F(InputTest, ACancelledPrimaryFingerIsNoRelease) {
    script.TouchBegin(1, {10, 10});
    script.TouchBegin(2, {80, 80});
    Sample();
    script.TouchCancel(2, {80, 80});
    EXPECT_EQ(Sample(), (Flags{false, true, false})) << "another finger's cancel";
    EXPECT_FALSE(input.PointerCanceled());

    script.TouchCancel(1, {30, 30});
    // A cancel ends the hold without setting up, so code that acts on a release does not fire;
    // PointerCanceled reports it instead.
    EXPECT_EQ(Sample(), (Flags{false, false, false}));
    EXPECT_TRUE(input.PointerCanceled());
    EXPECT_EQ(input.PointerPosition(), Vec2(30, 30));
    // The cancelled touch stays listed for this one frame, so its phase can still be read.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(Sample(), (Flags{false, false, false}));
    EXPECT_FALSE(input.PointerCanceled());
    EXPECT_EQ(input.TouchCount(), 0);

    // Cancelled and put down again within one frame: both are reported.
    script.TouchBegin(0, {1, 1});
    Sample();
    script.TouchCancel(0, {1, 1});
    script.TouchBegin(0, {2, 2});
    EXPECT_EQ(Sample(), (Flags{true, true, false}));
    EXPECT_TRUE(input.PointerCanceled());
}

TEST_F(InputTest, KeysWentDownOnlyInTheirFrame) {
    script.KeyDown(Key::R);
    input.Sample();
    EXPECT_TRUE(input.KeyDown(Key::R));
    EXPECT_TRUE(input.KeyHeld(Key::R));
    EXPECT_FALSE(input.KeyDown(Key::Backspace));
    // No event comes before this sample: down lapses by itself, while held waits for KeyUp.
    input.Sample();
    EXPECT_FALSE(input.KeyDown(Key::R));
    EXPECT_TRUE(input.KeyHeld(Key::R));
    script.KeyUp(Key::R);
    script.KeyPress(Key::Backspace);
    input.Sample();
    EXPECT_TRUE(input.KeyUp(Key::R));
    EXPECT_FALSE(input.KeyHeld(Key::R));
    EXPECT_TRUE(input.KeyDown(Key::Backspace));
}

} // namespace
} // namespace engine

#include "AnimatorFixture.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using AnimatorAllocationTest = AnimatorFixture;

TEST_F(AnimatorAllocationTest, PlayingAndSwitchingStatesAllocateNothing) {
    animator->AddState("Slide", Slide(1, true));
    animator->AddState("Once", Slide(0.5f, false));
    animator->Play("Slide");
    runtime.Step(2); // the first-active queue has run

    Clock& clock = runtime.GetClock();
    AllocationWindow window;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 50 == 0)
            animator->Play(frame % 100 == 0 ? "Once" : "Slide");
        clock.Advance(Clock::kNsPerSecond / 8);
        scene.RunFrame(); // the per-frame updates of one frame
    }
    EXPECT_EQ(window.Close(), 0);
    // It did work: the last state is the loop, 50 frames in.
    EXPECT_EQ(animator->CurrentState(), "Slide");
    EXPECT_FLOAT_EQ(animator->StateTime(), 50 * kStep);
}

} // namespace
} // namespace engine::testing

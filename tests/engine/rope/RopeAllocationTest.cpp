#include "RopeFixture.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using RopeAllocationTest = RopeFixture;

TEST_F(RopeAllocationTest, SteppingAndChangingLengthsAllocateNothing) {
    Bridge pinned = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    Bridge loose = MakeBridge({6, 5, 0}, {8, 5, 0}, 2.0f, {.pinEnd = false});
    // Warm up: every link shown and hidden once, the first-active queue has run.
    pinned.cursor->SetLength(100.0f);
    runtime.Step(2);
    pinned.cursor->SetLength(0.0f);
    runtime.Step(2);

    const float lengths[] = {5.0f, 5.3f, 9.9f, 10.0f, 0.0f, 2.6f, 30.0f, 4.1f};
    AllocationWindow window;
    for (int frame = 0; frame < 400; ++frame) {
        const float t = static_cast<float>(frame) * 0.05f;
        pinned.cursor->SetLength(lengths[frame % 8]);
        loose.cursor->SetLength(lengths[(frame / 3) % 8]);
        pinned.end->SetPosition({4.0f + std::sin(t), 5.0f, std::cos(t)});
        ropes.Step(scene, runtime.GetClock()); // the rope step of a 1/60 s frame
    }
    EXPECT_EQ(window.Close(), 0);
    // It did work: the ropes moved and the links followed the lengths.
    EXPECT_EQ(pinned.chain->ActiveLinkCount(), 17);
    EXPECT_EQ(pinned.rope->Particle(17), pinned.end->Position());
}

} // namespace
} // namespace engine::testing

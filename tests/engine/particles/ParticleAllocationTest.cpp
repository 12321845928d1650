#include "EmitterFixture.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ParticleAllocationTest = EmitterFixture;

TEST_F(ParticleAllocationTest, EmittingAndSteppingAllocateNothing) {
    ParticleEmitter& e = MakeEmitter([](ParticleEmitter& p) {
        p.maxParticles = 64;
        p.lifetime = 4;
    });

    Clock& clock = runtime.GetClock();
    long peak = 0;
    AllocationWindow window;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 3 == 0)
            e.Emit(frame % 7 + 5); // often more than there is room for
        clock.Advance(Clock::kNsPerSecond / 8);
        scene.RunFrame(); // the per-frame updates of one frame
        peak = std::max(peak, static_cast<long>(e.ParticleCount()));
    }
    EXPECT_EQ(window.Close(), 0);
    // It did work: the buffer filled up and particles came and went.
    EXPECT_EQ(peak, 64);
    EXPECT_GT(e.TotalEmitted(), 64u);
}

} // namespace
} // namespace engine::testing

#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Tests that wait a time with StepSeconds rely on the whole time having passed afterwards,
// and on no more than one extra frame.
TEST(GameWorldTest, StepSecondsCoversTheTimeWithTheFewestFrames) {
    for (double seconds : {0.0, 0.05, 0.3, 1.0, 2.5}) {
        SCOPED_TRACE(seconds);
        engine::testing::GameWorld world;
        const engine::Clock& clock = world.runtime().GetClock();
        const std::int64_t start = clock.RealTimeNs();
        world.StepSeconds(seconds);
        const std::int64_t passed = clock.RealTimeNs() - start;
        const std::int64_t wanted = std::llround(seconds * 1e9);
        EXPECT_GE(passed, wanted);
        EXPECT_LT(passed, wanted + world.runtime().FixedStepNs());
    }
}

} // namespace

/*
 * Checks that a won pin's points move to the hero at once, while the pin itself changes owner only
 * after the given time, to the exact millisecond.
 */
#include "tests/game/capture/AttackWorld.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace game {
namespace {

using testing::AttackWorld;

TEST(PointsInteractionTest, TheStepHandsAWonPinOverAfterItsTimeInWholeMilliseconds) {
    const struct {
        float time;
        int ms;
    } cases[] = {{0.3f, 300}, {0.35f, 350}, {0.5f, 500}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        AttackWorld world;
        PinPoint* pin = world.AddPin(PinType::Neutral, {0, 0, 3}, 2);
        world.hero->SetScore(5, 0);
        const std::int64_t start = world.Clock().RealTimeNs();

        world.points->ChangePoints(pin, true, c.time);
        // Moved at once; only the displays count.
        EXPECT_EQ(world.hero->Score, 7);
        EXPECT_EQ(pin->Points(), 0);
        // Two seconds is the limit, so a pin that is not handed over fails below instead of
        // hanging.
        while (pin->OwnerType() != PinOwnerType::HeroCurrent &&
               world.Clock().RealTimeNs() - start < 2'000'000'000)
            world.runtime().Frame(1'000'000); // 1 ms frames: the wait ends on its own millisecond
        // As a float 0.35 is slightly below its decimal value, so cutting it down to whole
        // milliseconds would give 349, not 350.
        EXPECT_EQ(world.Clock().RealTimeNs() - start, std::int64_t{c.ms} * 1'000'000);
    }
}

} // namespace
} // namespace game

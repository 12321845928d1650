#include "engine/camera/Camera.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/presentation/CameraNudge.h"
#include "game/presentation/CapturePop.h"
#include "game/presentation/ScoreSwell.h"
#include "tests/game/presentation/MomentWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The game scene as built: a level with a guard, a multiplier and a castle, won by the built-in
// player, shows every capture's moment and every blow's jolt, and all of it settles; the
// win is the same win.
TEST(FeedbackSceneTest, AWonLevelShowsEveryMomentAndSettles) {
    testing::MomentWorld world;
    world.AddShippedLevel("Tutorial2");
    engine::KeyValueStore::Global().SetInt("level_num", 1);
    world.Start();
    auto& pop = *world.Object("CapturePop").GetComponent<CapturePop>();
    auto& nudge = *world.Object("CameraNudge").GetComponent<CameraNudge>();
    auto& swell = *world.Object("ScoreSwell").GetComponent<ScoreSwell>();
    auto& sparks = *world.Object("CaptureSparks").GetComponent<engine::ParticleEmitter>();
    const LevelLoader* loader = world.scene().FindComponent<LevelLoader>();
    ASSERT_NE(loader, nullptr);

    int popped = 0;
    int jolts = 0;
    bool nudging = false;
    bool swelled = false;
    const bool won = world.PlayUntil({.runs = 1}, [&] {
        for (const engine::Handle<PinPoint>& pin : *loader->CreatedPins)
            if (pin && pop.IfPopping(*pin))
                ++popped;
        if (nudge.IfNudging() && !nudging)
            ++jolts;
        nudging = nudge.IfNudging();
        swelled = swelled || swell.Swell() > 0;
        const Stage* stage = Stage::Instance.Get();
        return stage && stage->State() == StageState::Win;
    });
    ASSERT_TRUE(won);
    EXPECT_GT(popped, 0);
    EXPECT_GE(sparks.TotalEmitted(), 4u * 16u) << "two guards, a neutral pin and the x2";
    EXPECT_GE(jolts, 3) << "two guards' blows and the castle's";
    EXPECT_TRUE(swelled);

    world.StepSeconds(1);
    EXPECT_FALSE(nudge.IfNudging());
    EXPECT_EQ(engine::Camera::Main()->nudge, engine::Vec3{});
    for (const engine::Handle<PinPoint>& pin : *loader->CreatedPins)
        if (pin) {
            EXPECT_FALSE(pop.IfPopping(*pin));
        }
}

} // namespace
} // namespace game

#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/LevelName.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/scene/GameScenes.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GameSceneTest, StartsInTheMenuWithTheCaptionAndThePlayCamera) {
    engine::testing::GameWorld world;
    LevelNameHelper::SaveLevelNum(2);
    RegisterGameScenes();
    world.runtime().LoadScene("Game");
    world.Step();

    ASSERT_TRUE(GameController::Instance);
    EXPECT_EQ(GameController::Instance->State(), GameState::Menu);
    ASSERT_TRUE(Stage::Instance);
    EXPECT_EQ(Stage::Instance->State(), StageState::Pause);
    // The camera looks down at the pin it frames from above and behind.
    const engine::Vec3 shift = Stage::Instance->StageCameraShift();
    EXPECT_GT(shift.y, 5.0f);
    EXPECT_LT(shift.z, 0.0f);

    auto* caption = world.scene().Find("LevelCaption")->GetComponent<engine::Text>();
    EXPECT_EQ(caption->GetText(), "World: 3");
    LevelNameHelper::Win();
    EXPECT_EQ(caption->GetText(), "World: 4");

    world.Step(30);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    engine::SceneRegistry::Clear();
}

} // namespace
} // namespace game

/*
 * Loads the registered "Game" scene into a whole world and checks that its controllers, camera,
 * caption and play button work together. Each test registers the scenes, loads "Game" by name and
 * steps once before it looks for anything. It ends by clearing SceneRegistry, which is shared by
 * the tests and would otherwise keep its entries. HubHandlers counts the listeners on the static
 * EventsManager events, so the state after a reload can be set against the first load.
 */
#include "engine/camera/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/CameraController.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/LevelName.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/level/Colors.h"
#include "game/scene/GameScenes.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace game {
namespace {

TEST(GameSceneTest, StartsInTheMenuWithTheCaptionAndThePlayCamera) {
    engine::testing::GameWorld world;
    // Saved before the scene loads, so that the caption finds it at the start. The caption shows
    // one more than the stored number: 2 becomes "World: 3", and a win makes it 4.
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

    // The caption waits, switched off with its group, for a level to be played.
    engine::Text* caption = world.scene().FindComponent<LevelName>(true)->_text.Get();
    EXPECT_EQ(caption->GetText(), "World: 3");
    LevelNameHelper::Win();
    // No step has run since the win, so the caption must take in the new number at once, even
    // while its group is off.
    EXPECT_EQ(caption->GetText(), "World: 4");

    // Errors that come up only while the scene runs get thirty more frames to reach the log before
    // it is counted.
    world.Step(30);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    engine::SceneRegistry::Clear();
}

TEST(GameSceneTest, HoldsTheCameraTheConnectorAndThePaletteAndPlayIsATapAway) {
    engine::testing::GameWorld world;
    engine::ScriptedInput pointer;
    world.runtime().GetInput().SetSource(&pointer);
    RegisterGameScenes();
    world.runtime().LoadScene("Game");
    world.Step();

    ASSERT_NE(engine::Camera::Main(), nullptr);
    ASSERT_TRUE(CameraController::Instance);
    EXPECT_EQ(CameraController::Instance->GetCamera(), engine::Camera::Main());
    ASSERT_TRUE(BridgeConnector::Instance);
    EXPECT_GT(BridgeConnector::Instance->_traceY(), 0.0f);
    ASSERT_TRUE(Colors::Instance);
    EXPECT_NE(Colors::Instance->Get(PinOwnerType::HeroCurrent), nullptr);

    // A tap on the play button is a start request: the stage begins.
    const engine::Rect play =
        world.scene().Find("StartButton")->GetComponent<engine::UiRect>()->ScreenRect();
    // Press and release fall in separate frames and at the same point, so the interface sees the
    // pointer go down and then up on the button.
    pointer.Press(play.Center());
    world.Step();
    pointer.Release(play.Center());
    world.Step();
    EXPECT_EQ(GameController::Instance->State(), GameState::Stage);
    engine::SceneRegistry::Clear();
}

// How many handlers each hub event has.
std::vector<std::size_t> HubHandlers() {
    // The order is fixed because two of these lists are compared entry by entry.
    return {EventsManager::OnGameStateChanged.HandlerCount(),
            EventsManager::OnStageStateChanged.HandlerCount(),
            EventsManager::OnLevelLoaded.HandlerCount(),
            EventsManager::OnStartGameClicked.HandlerCount(),
            EventsManager::OnLevelNumChanged.HandlerCount(),
            EventsManager::OnHeroKilled.HandlerCount(),
            EventsManager::OnHeroResurrected.HandlerCount(),
            EventsManager::OnAttackPoint.HandlerCount(),
            EventsManager::OnPointsConnected.HandlerCount(),
            EventsManager::OnPointCaptured.HandlerCount(),
            EventsManager::OnScoreAdded.HandlerCount(),
            EventsManager::OnBuildingPercentChanged.HandlerCount()};
}

TEST(GameSceneTest, AReloadLeavesOnlyTheNewSceneOnTheHub) {
    engine::testing::GameWorld world;
    RegisterGameScenes();
    world.runtime().LoadScene("Game");
    world.Step();
    // Taken from the first load instead of written as numbers, so the test need not change when a
    // component gains or loses a handler.
    const std::vector<std::size_t> first = HubHandlers();

    world.runtime().ReloadScene();
    world.Step();
    // A handler left behind by the old scene would make a count higher than before, and one that
    // the new scene did not add would make it lower.
    EXPECT_EQ(HubHandlers(), first);
    // Only the new caption hears the next level number.
    LevelNameHelper::Win();
    // The caption waits, switched off with its group, for a level to be played.
    engine::Text* caption = world.scene().FindComponent<LevelName>(true)->_text.Get();
    // This test saves no level number, so a single win moves the caption on from "World: 1".
    EXPECT_EQ(caption->GetText(), "World: 2");
    engine::SceneRegistry::Clear();
}

} // namespace
} // namespace game

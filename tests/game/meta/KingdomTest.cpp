// The kingdom: its scenery's slides, its placement, and the trip there and back in the game
// scene, with the crowns turned into score and the kingdom's progress saved.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"
#include "game/meta/MenuPinController.h"
#include "tests/support/GameSceneWorld.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Sliding in runs along local x from plus the distance to 0, sliding out from 0 to minus the
// distance. The y and z of the scenery stay as placed, while its x of 3 is replaced.
TEST(KingdomTest, TheSceneryEntersFromTheFarSideAndLeavesTowardTheNear) {
    engine::testing::GameWorld world;
    SceneObject* scenery = world.scene().CreateObject("Scenery");
    scenery->GetTransform().SetLocalPosition({3, 1, 2});
    scenery->SetActive(false);
    KingdomController* kingdom =
        world.Make<KingdomController>("Kingdom", [&](KingdomController& k) {
            k._kingdomObject = scenery;
            k._distance = 8;
        });

    // The scenery is moved to its starting place within the call, but switched on by the slide
    // itself, one step later.
    kingdom->ShowObject(true, 1);
    EXPECT_EQ(scenery->GetTransform().LocalPosition(), Vec3(8, 1, 2));
    EXPECT_FALSE(scenery->ActiveSelf());
    world.Step();
    EXPECT_TRUE(scenery->ActiveSelf()); // as the slide starts
    world.StepSeconds(1.0);
    EXPECT_EQ(scenery->GetTransform().LocalPosition(), Vec3(0, 1, 2));

    kingdom->ShowObject(false, 1);
    EXPECT_EQ(scenery->GetTransform().LocalPosition(), Vec3(0, 1, 2));
    // Half way through the slide out the scenery must still be visible; the next 0.6 seconds bring
    // the total to 1.1, just past the end of the one second slide.
    world.StepSeconds(0.5);
    EXPECT_TRUE(scenery->ActiveSelf());
    world.StepSeconds(0.6);
    EXPECT_EQ(scenery->GetTransform().LocalPosition(), Vec3(-8, 1, 2));
    EXPECT_FALSE(scenery->ActiveSelf()); // at its end
}

TEST(KingdomTest, PlacedBesideAPinItKeepsItsOwnHeight) {
    engine::testing::GameWorld world;
    SceneObject* root = world.scene().CreateObject("Kingdom");
    root->GetTransform().SetPosition({-20, 1, 0});
    SceneObject* pinObject = world.scene().CreateObject("KingdomPin", &root->GetTransform());
    pinObject->GetTransform().SetLocalPosition({2, 0, 1});
    PinPoint* pin = pinObject->AddComponent<PinPoint>();
    SceneObject* currentObject = world.scene().CreateObject("Current");
    currentObject->GetTransform().SetPosition({5, 3, 5});
    PinPoint* current = currentObject->AddComponent<PinPoint>();
    auto* kingdom = root->AddComponent<KingdomController>();
    kingdom->_pin = pin;

    // The current pin plus the offset gives x 5 + 0 and z 5 + 6, so the kingdom's pin lands at x
    // 5, z 11 and keeps height 1. The pin sits at (2, 0, 1) under the root, so the root itself has
    // to go to (3, 1, 10).
    kingdom->AlignToCurrentPin(current, {0, 4, 6});
    EXPECT_EQ(pin->Position(), Vec3(5, 1, 11));
    EXPECT_EQ(root->GetTransform().Position(), Vec3(3, 1, 10));
}

class KingdomTripTest : public ::testing::Test {
protected:
    // The level and the crowns are put in place before Start, so the scene already finds them when
    // it comes up.
    void SetUp() override {
        world.AddShippedLevel("Tutorial1");
        GameSave::SetCrowns(10);
        world.Start();
    }
    // Presses and releases at the centre of the button's rectangle, with a step after each so that
    // they fall in separate frames. A failed ASSERT in here leaves this helper and not the calling
    // test.
    void Tap(const char* button) {
        SceneObject& object = world.Object(button);
        ASSERT_TRUE(object.ActiveInHierarchy()) << button;
        const engine::Vec2 at = object.GetComponent<engine::UiRect>()->ScreenRect().Center();
        world.pointer.Press(at);
        world.Step();
        world.pointer.Release(at);
        world.Step();
    }
    // Instance is looked up anew at each check, so no pointer to a controller is held across
    // steps. The result tells whether the state was reached before the stepping gave up.
    bool StateBecomes(GameState state) {
        return world.StepUntil([&] { return GameController::Instance->State() == state; });
    }

    engine::testing::GameSceneWorld world;
};

TEST_F(KingdomTripTest, TenCrownsLeadToTheKingdomWhereTheyTurnIntoTheBuildingPercent) {
    // These pointers are used up to the end of the test, which works because the whole trip stays
    // within one scene.
    PinPoint* menuPin = MenuPinController::Instance->Pin();
    PinPoint* kingdomPin = KingdomController::Instance->Pin();
    SceneObject& scenery = *KingdomController::Instance->_kingdomObject;
    EXPECT_FALSE(kingdomPin->Owner().ActiveSelf());
    EXPECT_FALSE(scenery.ActiveSelf());

    Tap("StartButton");
    EXPECT_EQ(GameController::Instance->State(), GameState::Loading);
    ASSERT_TRUE(StateBecomes(GameState::Kingdom));
    EXPECT_TRUE(kingdomPin->Owner().ActiveSelf());
    EXPECT_FALSE(menuPin->Owner().ActiveSelf());
    EXPECT_TRUE(scenery.ActiveSelf());
    // The kingdom stands beside the menu pin at its own height.
    EXPECT_NEAR(kingdomPin->Position().y, 0, 1e-5f);

    // Ten crowns, the top one first, worth 1 to 10: 55 points, 5.5 % of the kingdom.
    ASSERT_TRUE(world.StepUntil([] { return GameSave::Crowns() == 0; }, 10));
    EXPECT_EQ(GameSave::Score(), 55);
    EXPECT_FLOAT_EQ(GameSave::BuildingPercent(), 0.055f);
    EXPECT_TRUE(world.Object("BackToMenuButton").ActiveInHierarchy());

    Tap("BackToMenuButton");
    ASSERT_TRUE(StateBecomes(GameState::Menu));
    world.Step(); // the pin left behind goes off once the walk has ended
    EXPECT_FALSE(kingdomPin->Owner().ActiveSelf());
    EXPECT_TRUE(menuPin->Owner().ActiveSelf());
    // The scenery is switched off at the end of its slide out, so the slide needs time to finish
    // before this check.
    world.StepSeconds(2);
    EXPECT_FALSE(scenery.ActiveSelf());

    // With the crowns spent, the start leads to a level again, from the menu pin.
    Tap("StartButton");
    EXPECT_EQ(GameController::Instance->State(), GameState::Stage);
    ASSERT_TRUE(world.StepUntil([] { return Stage::Instance->State() == StageState::Game; }));
    EXPECT_FALSE(menuPin->Owner().ActiveSelf());
    // Warnings are not in this list and would not fail the test.
    EXPECT_EQ(world.log().Of(
                  {engine::LogType::Error, engine::LogType::Exception, engine::LogType::Assert}),
              std::vector<std::string>{});
}

TEST_F(KingdomTripTest, AFullRestartMidWayStartsAfreshWithNothingSavedLost) {
    // Counted before the trip as a baseline: after the restart the old scene's handlers must be
    // gone and the new scene's in place, which brings the counts back to the same numbers.
    const std::size_t captured = EventsManager::OnPointCaptured.HandlerCount();
    const std::size_t connected = EventsManager::OnPointsConnected.HandlerCount();
    Tap("StartButton");
    world.StepSeconds(0.5); // on the bridge to the kingdom
    ASSERT_EQ(GameController::Instance->State(), GameState::Loading);
    const std::string seeds = engine::KeyValueStore::Global().GetString("kingdom_visual", "");
    // There must be a record before the restart, or the comparison after it would pass with
    // nothing stored.
    EXPECT_NE(seeds, "");

    // The restart comes while the state is still Loading, and two steps later the game must be
    // back in the menu.
    world.pointer.KeyPress(engine::Key::R);
    world.Step(2);
    EXPECT_EQ(GameController::Instance->State(), GameState::Menu);
    EXPECT_EQ(EventsManager::OnPointCaptured.HandlerCount(), captured);
    EXPECT_EQ(EventsManager::OnPointsConnected.HandlerCount(), connected);
    // The trip was cut short before the crowns were converted, so all ten remain and the level
    // number has not moved.
    EXPECT_EQ(GameSave::Crowns(), 10);
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 0);
    EXPECT_EQ(engine::KeyValueStore::Global().GetString("kingdom_visual", ""), seeds);
    // The new scene plays: the kingdom again.
    Tap("StartButton");
    EXPECT_TRUE(StateBecomes(GameState::Kingdom));
}

} // namespace
} // namespace game

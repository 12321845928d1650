/*
 * Checks how the controller routes requests between menu, stage and kingdom. Clicks are made by
 * calling the buttons' handlers directly, and the results are read from the controller's state,
 * the journal and the lists of calls kept by the doubles. Saved crowns choose between a level and
 * the kingdom. The doubles never change the game state themselves, so a state seen here was set by
 * the controller or by the test.
 */
#include "game/core/BackToMenuButton.h"
#include "game/core/GameSave.h"
#include "game/core/StartGameButton.h"
#include "tests/game/core/FlowWorld.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// The pin is created as neutral, so its hero ownership can only come from the start of the game.
TEST(GameControllerTest, StartsInTheMenuOnTheClaimedMenuPin) {
    EventRecorder recorder; // before the world, to hear the start
    FlowWorld world;
    EXPECT_EQ(GameController::Instance.Get(), world.controller);
    EXPECT_EQ(world.controller->State(), GameState::Menu);
    EXPECT_EQ(Journal(), Strings{"GameState Menu"});
    EXPECT_EQ(world.menuPin->OwnerType(), PinOwnerType::HeroCurrent);
    EXPECT_EQ(world.connector->LastConnectedPin.Get(), world.menuPin);
}

// The recorder comes after the world, so the menu state of the start is not in the journal.
TEST(GameControllerTest, EveryAssignmentIsAnnouncedEvenWithoutAChange) {
    FlowWorld world;
    EventRecorder recorder;
    world.controller->SetState(GameState::Kingdom);
    world.controller->SetState(GameState::Kingdom);
    world.controller->SetMenu();
    EXPECT_EQ(Journal(), (Strings{"GameState Kingdom", "GameState Kingdom", "GameState Menu"}));
}

// The limit lies between 9 and 10 crowns and does not depend on the state the request comes from:
// 9 starts a level even from the kingdom, 10 loads the kingdom even from the menu.
TEST(GameControllerTest, StartRequestFollowsTheSavedCrowns) {
    struct Case {
        int crowns;
        GameState from;
        bool toKingdom;
    };
    for (const Case& c : {Case{0, GameState::Menu, false}, Case{9, GameState::Menu, false},
                          Case{9, GameState::Kingdom, false}, Case{10, GameState::Menu, true},
                          Case{25, GameState::Kingdom, true}}) {
        SCOPED_TRACE(std::to_string(c.crowns) + " crowns from " + Name(c.from));
        FlowWorld world;
        GameSave::SetCrowns(c.crowns);
        world.controller->SetState(c.from);
        world.Make<StartGameButton>("Start")->OnClick();
        if (c.toKingdom) {
            EXPECT_EQ(world.controller->State(), c.from); // the kingdom transition sets it
            ASSERT_EQ(world.kingdom->kingdomLoads.size(), 1u);
            EXPECT_EQ(world.kingdom->kingdomLoads[0], world.menuPin);
            EXPECT_TRUE(world.load->calls.empty());
        } else {
            // The state is already Stage although the load is still pending.
            EXPECT_EQ(world.controller->State(), GameState::Stage);
            EXPECT_TRUE(world.kingdom->kingdomLoads.empty());
            EXPECT_EQ(world.load->calls.size(), 1u);
        }
    }
}

// The world has separate menu and kingdom pins, so leaving from the wrong one would be noticed.
TEST(GameControllerTest, BackToMenuLeavesFromTheKingdomsPin) {
    FlowWorld world;
    world.Make<BackToMenuButton>("Back")->OnClick();
    ASSERT_EQ(world.kingdom->menuLoads.size(), 1u);
    EXPECT_EQ(world.kingdom->menuLoads[0], world.kingdomPin);
}

TEST(GameControllerTest, MissingPartsAreNone) {
    engine::testing::GameWorld world;
    GameController* controller = world.Make<GameController>("GameController");
    world.Step();
    EXPECT_EQ(controller->State(), GameState::Menu);
    // Ten crowns select the kingdom path; the state staying in the menu shows that a missing
    // kingdom does not fall back to starting a level.
    GameSave::SetCrowns(10);
    controller->OnStartGameClicked(); // no kingdom, no menu pin: nothing happens
    controller->GoToMenuFromKingdom();
    EXPECT_EQ(controller->State(), GameState::Menu);
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(GameControllerTest, UnsubscribesWhenDestroyed) {
    FlowWorld world;
    world.scene().DestroyImmediate(&world.controller->Owner());
    world.Step();
    // With no crowns saved, a subscription left behind would start a load here.
    EventsManager::OnStartGameClicked.Raise();
    EXPECT_TRUE(world.load->calls.empty());
    EXPECT_FALSE(GameController::Instance);
}

} // namespace
} // namespace game::testing

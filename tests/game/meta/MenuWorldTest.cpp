// The menu world: the menu pin and its changes, the menu view and the start screen's groups.

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/bridge/CameraController.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/meta/Menu.h"
#include "game/meta/MenuGui.h"
#include "game/meta/MenuPinController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// The fixture gives each test a fresh world. AddPin supplies the pins and MakeMenu puts one of
// them into the menu controller, so a test adds its first pin before it makes the menu.
class MenuWorldTest : public ::testing::Test {
protected:
    PinPoint* AddPin(const std::string& name, Vec3 at, engine::Transform* parent = nullptr) {
        SceneObject* object = world.scene().CreateObject(name, parent);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<PinPoint>();
    }
    MenuPinController* MakeMenu(PinPoint* start) {
        return world.Make<MenuPinController>("MenuPinController",
                                             [&](MenuPinController& m) { m._menuPin = start; });
    }

    engine::testing::GameWorld world;
};

// Goes through RestorePin in three situations: before any change, after one change, and again when
// it has already gone back.
TEST_F(MenuWorldTest, RestoringGoesBackOnceAndLeavesThatPinOn) {
    PinPoint* first = AddPin("First", {});
    SceneObject* levelNode = world.scene().CreateObject("Level");
    PinPoint* reached = AddPin("Reached", {3, 0, 4}, &levelNode->GetTransform());
    MenuPinController* menu = MakeMenu(first);
    EXPECT_EQ(menu->Pin(), first);
    EXPECT_EQ(menu->PrevPin(), first);

    // Right after start there is nothing to go back to: the pin stays on.
    menu->RestorePin();
    EXPECT_EQ(menu->Pin(), first);
    EXPECT_TRUE(first->Owner().ActiveSelf());

    // The old pin's object is switched off rather than destroyed, because RestorePin has to be
    // able to bring it back.
    menu->ChangeMenuPin(reached);
    EXPECT_EQ(menu->Pin(), reached);
    EXPECT_EQ(menu->PrevPin(), first);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    // Out of the level, beside the first menu pin, where it stood.
    EXPECT_EQ(reached->GetTransform().Parent(), first->GetTransform().Parent());
    EXPECT_EQ(reached->Position(), Vec3(3, 0, 4));
    // Changing to the pin already in place must leave PrevPin at `first`. If it became `reached`,
    // the restores below would have nothing else to go back to.
    menu->ChangeMenuPin(reached);
    EXPECT_EQ(menu->PrevPin(), first);

    // The first pass does the restoring, after which Pin and PrevPin are both `first`. The second
    // pass finds them equal and must change nothing; above all it must not switch off the pin just
    // turned on.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        menu->RestorePin();
        EXPECT_EQ(menu->Pin(), first);
        EXPECT_EQ(menu->PrevPin(), first);
        EXPECT_TRUE(first->Owner().ActiveSelf());
        EXPECT_FALSE(reached->Owner().ActiveSelf());
    }
}

// Every level played hands the menu a pin; the ones it lets go of, never shown again, go, so a
// long session does not pile them up.
TEST_F(MenuWorldTest, PinsTheMenuLetsGoOfAreDestroyed) {
    PinPoint* first = AddPin("First", {});
    MenuPinController* menu = MakeMenu(first);
    // Handles rather than raw pointers, because a handle turns false once its object is destroyed,
    // which is what the checks below look for.
    auto pin = [&](const char* name) { return engine::Handle<PinPoint>(AddPin(name, {1, 0, 1})); };
    engine::Handle<PinPoint> start(first), won1 = pin("Won1"), won2 = pin("Won2"),
                                           lostTo = pin("LostTo"), won3 = pin("Won3");

    menu->ChangeMenuPin(won1.Get()); // won: first is kept to go back to
    // Destruction is judged after a step, so each round of changes is followed by one before the
    // handles are read.
    world.Step();
    EXPECT_TRUE(start && won1);
    menu->ChangeMenuPin(won2.Get()); // won again: first is out of reach now
    world.Step();
    EXPECT_FALSE(start);
    EXPECT_TRUE(won1 && won2);

    menu->ChangeMenuPin(lostTo.Get()); // lost: back to won2, the pin lost to goes
    // Replacing won2 with lostTo made won2 the previous pin and put won1 out of reach. Restoring
    // now brings won2 back and lets go of lostTo, so two pins are gone after the step.
    menu->RestorePin();
    world.Step();
    EXPECT_FALSE(lostTo);
    // This one is an ASSERT because the lines after it reach through won2.
    ASSERT_TRUE(won2);
    EXPECT_EQ(menu->Pin(), won2.Get());
    EXPECT_TRUE(won2->Owner().ActiveSelf());
    EXPECT_FALSE(won1);

    // After the restore Pin and PrevPin are both won2, so the previous pin being dropped and the
    // current pin being kept are the same object. Letting go of the former must not destroy it.
    menu->ChangeMenuPin(won3.Get()); // the level replayed from won2 and won: won2 stays
    world.Step();
    EXPECT_TRUE(won2 && won3);
    EXPECT_EQ(menu->PrevPin(), won2.Get());
}

TEST_F(MenuWorldTest, PlacingTheMenuPinKeepsItsOwnHeight) {
    PinPoint* pin = AddPin("Menu", {0, 0.5f, 0});
    PinPoint* current = AddPin("Current", {4, 2, 9});
    MenuPinController* menu = MakeMenu(pin);
    // x and z are the current pin's place plus the shift: 4 + 1 = 5 and 9 - 2 = 7. The heights 2
    // and 7 play no part, so y stays at 0.5.
    menu->AlignToCurrentPin(current, {1, 7, -2});
    EXPECT_EQ(pin->Position(), Vec3(5, 0.5f, 7));
}

// The camera must end at the menu pin plus the offset from the target point to the view point,
// with the hero's height standing in for the pin's, and with the view's rotation.
TEST_F(MenuWorldTest, TheMenuStateFramesTheMenuPinAtTheHerosHeight) {
    SceneObject* cameraObject = world.scene().CreateObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    world.Make<CameraController>("CameraController");
    SceneObject* heroObject = world.scene().CreateObject("Hero");
    // A height of 0.3 differs from the pin's 0, so the check on y tells which of the two was used.
    heroObject->GetTransform().SetPosition({0, 0.3f, 0});
    Hero* hero = heroObject->AddComponent<Hero>();
    world.Make<HeroController>("HeroController", [&](HeroController& c) { c._hero = hero; });
    PinPoint* pin = AddPin("Menu", {6, 0, 2});
    MakeMenu(pin);
    SceneObject* target = world.scene().CreateObject("Target");
    target->GetTransform().SetPosition({1, 1, 1});
    SceneObject* view = world.scene().CreateObject("View");
    const engine::Quat rotation = engine::Quat::Euler(40, 10, 0);
    // Seen from the target at (1, 1, 1) this view lies at (0, 6, -6), the offset from which the
    // expected camera position is added up below.
    view->GetTransform().SetPositionAndRotation({1, 7, -5}, rotation);
    world.Make<Menu>("Menu", [&](Menu& m) {
        m._cameraAlignPoint = &view->GetTransform();
        m._cameraTargetPoint = &target->GetTransform();
    });
    // Stage comes first to show that a state other than Menu starts no camera move.
    EventsManager::OnGameStateChanged.Raise(GameState::Stage);
    world.Step();
    EXPECT_FALSE(CameraController::Instance->MoveTween());

    EventsManager::OnGameStateChanged.Raise(GameState::Menu);
    ASSERT_TRUE(CameraController::Instance->MoveTween());
    EXPECT_FLOAT_EQ(CameraController::Instance->MoveTween()->Duration(), 0.5f);
    // 0.6 s is longer than the 0.5 s move, so the camera has arrived when its position is read.
    world.StepSeconds(0.6);
    const engine::Transform& camera = cameraObject->GetTransform();
    const Vec3 at = camera.Position();
    EXPECT_NEAR(at.x, 6 + 0, 1e-4f);
    EXPECT_NEAR(at.y, 0.3f + 6, 1e-4f);
    EXPECT_NEAR(at.z, 2 - 6, 1e-4f);
    EXPECT_LT(engine::Quat::Angle(camera.Rotation(), rotation), 0.01f);
}

TEST_F(MenuWorldTest, TheStartScreenShowsTheGroupsOfEachStateAndRestartOnlyInPlay) {
    struct Groups {
        SceneObject *start, *restart, *kingdomGui, *levelName, *gameName, *kingdomButton;
    };
    auto group = [&](const char* name) { return world.scene().CreateObject(name); };
    Groups g{group("Start"),     group("Restart"),  group("KingdomGui"),
             group("LevelName"), group("GameName"), group("KingdomButton")};
    world.Make<GameController>("GameController");
    world.Make<MenuGui>("MenuGui", [&](MenuGui& gui) {
        gui._startButton = g.start;
        gui._restartButton = g.restart;
        gui._kingdomGui = g.kingdomGui;
        gui._levelName = g.levelName;
        gui._gameName = g.gameName;
        gui._kingdomButton = g.kingdomButton;
    });
    world.Step();
    // Reads the groups anew on each call. Restart is left out because it follows the stage state,
    // which is checked on its own further down.
    auto shown = [&] {
        std::string on;
        for (SceneObject* o : {g.start, g.kingdomButton, g.gameName, g.levelName, g.kingdomGui})
            on += o->ActiveSelf() ? "1" : "0";
        return on;
    };
    // The controller announced Menu before the interface listened: it read the state itself.
    EXPECT_EQ(shown(), "11100");

    struct Case {
        GameState state;
        const char* on; // start, kingdom button, game name, level name, kingdom interface
    };
    for (const Case& c : {Case{GameState::Stage, "00010"}, Case{GameState::Kingdom, "10001"},
                          Case{GameState::Loading, "00000"}, Case{GameState::Menu, "11100"}}) {
        // No world step runs between the state change and the check, so the interface has to
        // switch its groups while SetState is still running.
        GameController::Instance->SetState(c.state);
        EXPECT_EQ(shown(), c.on) << static_cast<int>(c.state);
    }

    // Game comes twice so that the button must also come back on after a win, not just go off.
    for (StageState s : {StageState::Game, StageState::Win, StageState::Game, StageState::Lose}) {
        EventsManager::OnStageStateChanged.Raise(s);
        EXPECT_EQ(g.restart->ActiveSelf(), s == StageState::Game);
    }
    EventsManager::OnStageStateChanged.Raise(StageState::Game);
    // A change of game state alone leaves the restart button as the last stage state set it, so it
    // stays on while loading.
    GameController::Instance->SetState(GameState::Loading);
    EXPECT_TRUE(g.restart->ActiveSelf());
}

} // namespace
} // namespace game

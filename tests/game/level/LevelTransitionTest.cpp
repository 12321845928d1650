// Levels brought into the game scene beside the hero's pin, played into and unloaded.

#include "engine/core/Transform.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/LoadProcess.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec3;

// Entry pin 0 authored at (-3, 0, 1); a neutral ahead of it and an enemy the hero beats.
constexpr const char* kLevel = R"({
  "Pins": [
    { "P": { "x": -3, "y": 0, "z": 1 }, "Type": 0, "Score": 7 },
    { "P": { "x": -1, "y": 0, "z": 4 }, "Type": 0, "Score": 2 },
    { "P": { "x": -4, "y": 0, "z": 6 }, "Type": 1, "Score": 3 }
  ],
  "FirstPinIndex": 0,
  "CameraShift": { "x": 0, "y": 7, "z": -3 }
})";

// Compares each component with a tolerance, because positions that come from adding float shifts
// need not match exactly.
void ExpectNear(Vec3 actual, Vec3 wanted) {
    EXPECT_NEAR(actual.x, wanted.x, 1e-4f);
    EXPECT_NEAR(actual.y, wanted.y, 1e-4f);
    EXPECT_NEAR(actual.z, wanted.z, 1e-4f);
}

// Runs the transition in a started game scene that holds the same level under two names.
// "Tutorial1" is what the stage loads for level number 0, and "Place" is loaded by calling the
// process directly. A failed assertion in SetUp keeps the test body from running, so the tests use
// the pointers found there without checking them.
class LevelTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddLevel("Tutorial1", kLevel);
        world.AddLevel("Place", kLevel);
        world.Start();
        loader = world.scene().FindComponent<LevelLoader>();
        process = world.scene().FindComponent<LoadProcess>();
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(process, nullptr);
        menuPin = MenuPinController::Instance->Pin();
        ASSERT_NE(menuPin, nullptr);
    }

    // Starts from whatever menuPin currently points to, so a test can change the departure pin
    // first. The level is built before this returns: callers read the new pins without stepping a
    // frame.
    engine::Task<bool> Start(const std::string& level) {
        return process->StartProcess(menuPin, level, Stage::Instance->StageCameraShift(),
                                     Stage::Instance->StageCameraRotation());
    }
    // A snapshot of plain pointers. It does not follow later changes to CreatedPins, so after
    // another load and a frame step it may name destroyed pins.
    std::vector<PinPoint*> Pins() const {
        std::vector<PinPoint*> pins;
        for (const auto& pin : *loader->CreatedPins)
            pins.push_back(pin.Get());
        return pins;
    }
    int StandingWires() const {
        int n = 0;
        // The list can still hold handles to destroyed wires; those read as false and are not
        // counted.
        for (const auto& wire : BridgeConnector::Instance->CreatedWires())
            n += wire ? 1 : 0;
        return n;
    }

    engine::testing::GameSceneWorld world;
    LevelLoader* loader = nullptr;
    LoadProcess* process = nullptr;
    PinPoint* menuPin = nullptr;
};

TEST_F(LevelTransitionTest, PutsTheEntryPinAtTheShiftFromTheHerosPinWhereverEarlierLevelsLeftIt) {
    process->_levelShift = {0, 0, 12};
    menuPin->GetTransform().SetPosition({10, 0, 5});
    for (Vec3 earlier : {Vec3{0, 0, 0}, Vec3{5, 0, -7}}) {
        SCOPED_TRACE(earlier.x);
        loader->ShiftLevel(earlier);
        const Vec3 before = loader->_containter->Position();
        Start("Place");
        const std::vector<PinPoint*> pins = Pins();
        ASSERT_EQ(pins.size(), 3u);
        // The target is the hero's pin plus the shift, (10, 0, 5) + (0, 0, 12) = (10, 0, 17). The
        // entry pin was authored at (-3, 0, 1), so the container has to move by (13, 0, 16), the
        // same on both rounds although it starts each from a different place. The second pin goes
        // along from (-1, 0, 4) to (12, 0, 20).
        ExpectNear(loader->_containter->Position() - before, {13, 0, 16});
        ExpectNear(pins[0]->Position(), {10, 0, 17});
        ExpectNear(pins[1]->Position(), {12, 0, 20});
        ExpectNear(loader->GetCameraPos(), Vec3{10, 0, 17} + Vec3{0, 7, -3});
        world.Step(); // the earlier copies go at the end of the frame
    }
}

TEST_F(LevelTransitionTest, ShowsOnlyTheEntryPinUntilTheHeroTakesItWithTheScoreAtZero) {
    Hero* hero = HeroController::CurrentHero();
    // A score other than 0, so that the check for 0 after the stage starts proves a reset.
    hero->SetScore(40, 0);
    // Notes at the moment of each capture whether the other pins are visible yet; looking after
    // the frame could miss the order of the two.
    struct Watch {
        LevelLoader* loader;
        std::vector<std::string> seen;
        bool attacked = false;
        void Attacked(PinPoint*, PinPoint*) { attacked = true; }
        void Captured(PinPoint* pin, bool) {
            const PinList& pins = *loader->CreatedPins;
            seen.push_back(std::string(pin == pins[0] ? "entry" : "other") + " taken, " +
                           (pins[1]->Owner().ActiveSelf() ? "others shown" : "others hidden"));
        }
    } watch{loader, {}};
    EventsManager::OnPointCaptured.Subscribe(&watch, &Watch::Captured);
    EventsManager::OnAttackPoint.Subscribe(&watch, &Watch::Attacked);

    GameController::Instance->SetState(GameState::Stage); // the level of number 0: Tutorial1
    EXPECT_EQ(hero->Score, 0);
    const std::vector<PinPoint*> pins = Pins();
    ASSERT_EQ(pins.size(), 3u);
    // Stays false once a single frame breaks the rule, since each check is combined with the
    // earlier result.
    bool zeroUntilTaken = true;
    ASSERT_TRUE(world.StepUntil([&] {
        // The points move while the hero fights the entry pin.
        if (!watch.attacked)
            zeroUntilTaken = zeroUntilTaken && hero->Score == 0;
        if (watch.seen.empty())
            zeroUntilTaken = zeroUntilTaken && pins[0]->Owner().ActiveSelf() &&
                             !pins[1]->Owner().ActiveSelf() && !pins[2]->Owner().ActiveSelf();
        return Stage::Instance->State() == StageState::Game;
    }));
    EventsManager::OnPointCaptured.Unsubscribe(&watch, &Watch::Captured);
    EventsManager::OnAttackPoint.Unsubscribe(&watch, &Watch::Attacked);

    EXPECT_TRUE(zeroUntilTaken);
    // Exactly one capture, made while the others were still hidden. They are visible by the end,
    // so showing them has to come after the capture event.
    EXPECT_EQ(watch.seen, std::vector<std::string>{"entry taken, others hidden"});
    EXPECT_EQ(hero->Score, 7);
    for (PinPoint* pin : pins)
        EXPECT_TRUE(pin->Owner().ActiveSelf());
    EXPECT_EQ(pins[0]->OwnerType(), PinOwnerType::HeroCurrent);
    // The pin the hero left to enter the level is switched off, the transition's bridge is gone.
    EXPECT_FALSE(menuPin->Owner().ActiveSelf());
    world.Step();
    EXPECT_EQ(StandingWires(), 0);
    EXPECT_FALSE(process->IfRunning());
}

TEST_F(LevelTransitionTest, RescoresTheLevelFromLevelNumberElevenOn) {
    struct Case {
        int levelNum;
        bool rescored;
    };
    // The last level number that keeps its authored scores and the first that does not. The
    // authored entry score of 7 lies outside the range 50 to 99, so the two outcomes cannot be
    // confused.
    for (const Case& c : {Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE(c.levelNum);
        // Has to be saved before the load, because the scores are already settled when Start
        // returns.
        LevelNameHelper::SaveLevelNum(c.levelNum);
        Start("Place");
        const int entry = Pins()[0]->Points();
        if (c.rescored) {
            EXPECT_GE(entry, 50);
            EXPECT_LT(entry, 100);
        } else {
            EXPECT_EQ(entry, 7);
        }
        world.Step();
    }
}

TEST_F(LevelTransitionTest, UnloadingLeavesOnlyTheHandedOverPinWhichTheNextLoadKeeps) {
    GameController::Instance->SetState(GameState::Stage);
    ASSERT_TRUE(world.StepUntil([] { return Stage::Instance->State() == StageState::Game; }));
    const std::vector<PinPoint*> pins = Pins();
    PinPoint* last = pins[0];
    // The hero has taken nothing beyond the entry pin, so that is the pin he stands on and the one
    // handed over on unloading.
    ASSERT_EQ(BridgeConnector::Instance->LastConnectedPin.Get(), last);

    process->UnloadLevel();
    world.Step();
    EXPECT_EQ(StandingWires(), 0);
    EXPECT_EQ(MenuPinController::Instance->Pin(), last);
    EXPECT_EQ(MenuPinController::Instance->PrevPin(), menuPin);
    EXPECT_TRUE(last->Owner().ActiveSelf());
    EXPECT_FALSE(pins[1]->Owner().ActiveSelf());
    EXPECT_FALSE(pins[2]->Owner().ActiveSelf());
    // The handed-over pin has left the list of three. The two hidden ones stay in it until the
    // next load replaces them.
    EXPECT_EQ(loader->CreatedPins->size(), 2u);

    // Handles turn false when their object is destroyed, so they can be tested after the load,
    // when a plain pointer to the hidden pin would dangle.
    engine::Handle<PinPoint> kept = last, hidden = pins[1];
    // The next transition departs from the handed-over pin, as it would in play.
    menuPin = last;
    Start("Place");
    world.Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(hidden);
}

TEST_F(LevelTransitionTest, ALevelThatCannotBeBuiltFailsTheTransitionAndLaysNoBridge) {
    world.AddLevel("NoEntry", R"({ "Pins": [ { "P": { "x": 0, "y": 0, "z": 0 } } ],
                                   "FirstPinIndex": 3 })");
    // "Missing" was never added, and "NoEntry" parses but names pin 3 in a level of one pin. A
    // lookup failure and a bad entry index must end the same way.
    for (const char* level : {"Missing", "NoEntry"}) {
        SCOPED_TRACE(level);
        engine::Task<bool> task = Start(level);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), std::exception);
        // The process must be free again after a failure, or the next level could not be started.
        EXPECT_FALSE(process->IfRunning());
        world.Step();
        EXPECT_EQ(StandingWires(), 0);
    }
    // Through the stage: the run does not start and says why; the game goes on.
    LevelNameHelper::SaveLevelNum(0);
    // Replaces the good level from SetUp with JSON that breaks off in the middle.
    world.AddLevel("Tutorial1", "{ \"Pins\": [ ");
    GameController::Instance->SetState(GameState::Stage);
    world.Step(5);
    EXPECT_EQ(Stage::Instance->State(), StageState::Pause);
    // Exactly one message after five frames, so the failed start is neither silent nor reported
    // again each frame.
    EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {"Tutorial1", "could not start"}), 1);
}

} // namespace
} // namespace game

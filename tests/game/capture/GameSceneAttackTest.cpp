// The game scene as the game loads it: its hero, capture flow, attack resolution and score
// pop-ups, and one whole level won by a real drag.

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/bridge/BridgeConnector.h"
#include "game/capture/Common.h"
#include "game/capture/CrownsController.h"
#include "game/capture/PointsInteraction.h"
#include "game/capture/ScoresIncome.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/core/Stage.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/scene/GameScenes.h"
#include "game/scene/PinTemplates.h"
#include "tests/support/CaptureOutcomes.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using Outcomes = testing::CaptureOutcomes;

// Loads the registered "Game" scene into a test world with a scripted pointer as its input. The
// tests reach the scene's objects through the static Instance handles or by searching the scene,
// and add their own pins under its "Pins" node.
class GameSceneAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game as shipped: its music and sounds come from the content folder.
        previousContent_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        world.runtime().GetInput().SetSource(&pointer);
        RegisterGameScenes();
        world.runtime().LoadScene("Game");
        world.Step();
    }
    // The scene registry and the content root belong to the whole process, so both are put back
    // for the tests that run after this one.
    void TearDown() override {
        engine::SceneRegistry::Clear();
        engine::Resources::SetContentRoot(previousContent_);
    }

    // Puts a pin into the scene and into the shared list. The list is what OnLevelLoaded hands
    // over, so the drag test adds its pins before raising the event.
    PinPoint* AddPin(PinType type, engine::Vec3 at, int points) {
        engine::Transform* pins = &world.scene().Find("Pins")->GetTransform();
        PinPoint* pin =
            scene::PinTemplate(type)->Instantiate(at, {}, pins)->GetComponent<PinPoint>();
        pin->SetStartPoints(points);
        level->push_back(pin);
        return pin;
    }
    // Turns a world point into the pointer position that hits it. The height is replaced by that
    // of the trace plane, so that a pointer ray through this spot meets the plane at the same x
    // and z.
    engine::Vec2 Screen(engine::Vec3 world3) const {
        const float y = BridgeConnector::Instance->_traceY();
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint({world3.x, y, world3.z});
        return {s.x, s.y};
    }

    std::filesystem::path previousContent_;
    engine::testing::GameWorld world;
    engine::ScriptedInput pointer;
    SharedPinList level = std::make_shared<PinList>();
};

TEST_F(GameSceneAttackTest, HoldsTheHeroTheCaptureFlowAndTheScorePopUps) {
    ASSERT_TRUE(HeroController::Instance);
    Hero* hero = HeroController::Instance->Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Owner().Name(), "Hero");
    ASSERT_NE(hero->Character(), nullptr);
    EXPECT_NE(hero->Character()->CharacterMove(), nullptr);
    EXPECT_NE(hero->CrownsController(), nullptr);
    // On the trace plane, where the bridges leave the pins.
    EXPECT_FLOAT_EQ(hero->GetTransform().Position().y, BridgeConnector::Instance->_traceY());

    auto* common = world.scene().FindComponent<Common>();
    ASSERT_NE(common, nullptr);
    // The scene must wire its parts to the same objects the static handles give, not to second
    // copies.
    EXPECT_EQ(common->_bridgeConnector.Get(), BridgeConnector::Instance.Get());
    EXPECT_EQ(common->_hero(), hero);
    auto* points = world.scene().FindComponent<PointsInteraction>();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->_hero(), hero);

    // An amount added to the saved score pops up on the interface.
    auto* income = world.scene().FindComponent<ScoresIncome>();
    ASSERT_NE(income, nullptr);
    EXPECT_NE(income->Owner().GetComponentInParent<engine::Canvas>(), nullptr);
    // Nothing calls the pop-up directly; adding to the saved score announces the amount, and the
    // pop-up answers that event within the call.
    GameSave::AddScore(3);
    const auto labels = income->Owner().GetComponentsInChildren<engine::Text>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetText(), "x3");
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

TEST_F(GameSceneAttackTest, ADragToABeatableGuardWinsTheLevelQuietly) {
    Hero* hero = HeroController::Instance->Hero();
    PinPoint* start = AddPin(PinType::Neutral, {0, 0, 0}, 0);
    PinPoint* guard = AddPin(PinType::Enemy, {1.5f, 0, 3.5f}, 4);
    // The drag has to begin at the hero's current pin, so the owner and the last connected pin are
    // set to the same one before the level is announced.
    start->SetOwnerType(PinOwnerType::HeroCurrent);
    BridgeConnector::Instance->LastConnectedPin = start;
    // 9 against the guard's 4 makes the fight winnable.
    hero->SetScore(9, 0);
    EventsManager::OnLevelLoaded.Raise(level);
    Stage::Instance->SetState(StageState::Game);
    world.Step();

    Outcomes outcomes;
    // Press and move each get a frame of their own and the release gets the first frame of the
    // loop, so the game sees three separate pointer states.
    pointer.Press(Screen(start->Position()));
    world.Step();
    pointer.Move(Screen(guard->Position()));
    world.Step();
    pointer.Release(Screen(guard->Position()));
    int frames = 3;
    // The limit makes a drag that captures nothing fail at the assertion below instead of looping
    // for good.
    for (; frames < 400 && outcomes.captured.empty(); ++frames)
        world.Step();
    // Comparing the whole list demands exactly one outcome, and that it is a win.
    ASSERT_EQ(outcomes.captured, std::vector<bool>{true});
    EXPECT_EQ(guard->OwnerType(), PinOwnerType::HeroCurrent);
    EXPECT_EQ(start->OwnerType(), PinOwnerType::Hero);
    EXPECT_EQ(Stage::Instance->State(), StageState::Win);

    // Spends the rest of the 400 frames, so the hero can reach the middle of the pin and start its
    // dance, and anything logged late is still caught.
    world.Step(400 - frames);
    const engine::Vec3 centre = guard->Position();
    const engine::Vec3 at = hero->GetTransform().Position();
    EXPECT_NEAR(at.x, centre.x, 1e-4f);
    EXPECT_NEAR(at.z, centre.z, 1e-4f);
    EXPECT_EQ(hero->Owner().GetComponent<engine::Animator>()->CurrentState(), "HipHopDance");
    const std::vector<std::string> said = world.log().Of(engine::LogType::Log);
    // Counts the line instead of only looking for it, so a win handled twice would fail.
    EXPECT_EQ(std::count(said.begin(), said.end(), "Win"), 1);
    EXPECT_EQ(world.log().Of({engine::LogType::Error, engine::LogType::Assert,
                              engine::LogType::Warning, engine::LogType::Exception}),
              std::vector<std::string>{});
}

} // namespace
} // namespace game

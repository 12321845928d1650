// The editing scene as the app starts it: a framed sample level played in place at once, real
// drags, and the keys that save, rescore, play again and load.

#include "game/scene/EditorScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/bridge/BridgeConnector.h"
#include "game/core/EventsManager.h"
#include "game/editor/RedactorManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelCheck.h"
#include "game/level/PinPoint.h"
#include "game/level/SaveHelper.h"
#include "tests/game/editor/EditorWorld.h"
#include "tests/support/CaptureOutcomes.h"
#include "tests/support/Files.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using Outcomes = testing::CaptureOutcomes;

// Every test begins one frame into the loaded scene. The tests treat the container's first pin as
// the entry pin and step about 3 seconds before they expect the hero to stand on it, because the
// play-in-place resolves over several frames.
class EditorSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.runtime().GetInput().SetSource(&input);
        // The scene has to be registered before LoadScene can find it by name. TearDown clears the
        // static registry, so the registration does not reach the next test.
        scene::RegisterEditorScene();
        world.runtime().LoadScene("Editor");
        world.Step();
        redactor = world.scene().FindComponent<RedactorManager>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use redactor
        // without checking it again.
        ASSERT_NE(redactor, nullptr);
    }
    void TearDown() override { engine::SceneRegistry::Clear(); }

    Hero* hero() const { return HeroController::CurrentHero(); }
    std::vector<PinPoint*> Pins() const {
        return redactor->_container->Owner().GetComponentsInChildren<PinPoint>();
    }
    // Takes x and z from the pin but the height from the connector's _traceY, so the pointer is
    // aimed at a point on that plane and not at the pin's own height.
    engine::Vec2 Screen(engine::Vec3 at) const {
        const float y = BridgeConnector::Instance->_traceY();
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint({at.x, y, at.z});
        return {s.x, s.y};
    }
    // A real drag from the hero's pin to `to`, then frames until the attack is resolved.
    std::vector<bool> Drag(const PinPoint& from, const PinPoint& to) {
        // Made before the press, so it is already there when the release sets off the attack.
        Outcomes outcomes;
        input.Press(Screen(from.Position()));
        world.Step();
        input.Move(Screen(to.Position()));
        world.Step();
        input.Release(Screen(to.Position()));
        // The first step here also delivers the release. If the attack is never resolved, the loop
        // ends after 600 frames and an empty list comes back, which fails the comparison with
        // {true} instead of hanging the test.
        for (int frames = 0; frames < 600 && outcomes.captured.empty(); ++frames)
            world.Step();
        world.StepSeconds(2); // the hero steps onto the pin
        return outcomes.captured;
    }
    void Key(engine::Key key) {
        input.KeyPress(key);
        world.Step();
        world.StepSeconds(3); // the play-in-place takes the entry pin again
    }
    // Pins captured before a restart must be Foreign again, so one left over from the earlier play
    // fails here. The hero's place is compared in x and z only; height is left out. The ASSERT
    // leaves just this helper, not the calling test.
    void ExpectFreshStart(int heroScore) {
        const std::vector<PinPoint*> pins = Pins();
        ASSERT_FALSE(pins.empty());
        EXPECT_EQ(pins[0]->OwnerType(), PinOwnerType::HeroCurrent);
        for (std::size_t i = 1; i < pins.size(); ++i)
            EXPECT_EQ(pins[i]->OwnerType(), PinOwnerType::Foreign) << i;
        EXPECT_EQ(hero()->Score, heroScore);
        const engine::Vec3 at = hero()->GetTransform().Position();
        EXPECT_NEAR(at.x, pins[0]->Position().x, 1e-3f);
        EXPECT_NEAR(at.z, pins[0]->Position().z, 1e-3f);
    }

    // Declared before world, so the process is already in the temporary folder when the world is
    // built and goes back only after the world is destroyed.
    testing::WorkingFolder work;
    engine::testing::GameWorld world;
    engine::ScriptedInput input;
    RedactorManager* redactor = nullptr;
};

TEST_F(EditorSceneTest, HoldsAFramedSoundLevelThatIsPlayedInPlaceAtOnce) {
    EXPECT_EQ(redactor->_stageName, "Custom");
    EXPECT_EQ(redactor->_container.Get(), &world.scene().Find("Pins")->GetTransform());
    EXPECT_TRUE(redactor->IfEditing());

    // The view the designer sees is the level's framing, and the sample can be won.
    const LevelModel model = redactor->CreateLevelModel();
    EXPECT_GE(model.Pins.size(), 5u);
    // Each problem becomes a failure of its own, so one run lists them all.
    for (const LevelCheck::Problem& problem : LevelCheck::FindProblems(model))
        ADD_FAILURE() << problem.message;

    world.StepSeconds(3);
    ExpectFreshStart(model.Pins[static_cast<std::size_t>(model.FirstPinIndex)].Score);
    EXPECT_TRUE(BridgeConnector::Instance->IfEnabled());
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

// R starts the editing scene afresh, as it does the game.
TEST_F(EditorSceneTest, TheRKeyReloadsTheScene) {
    const engine::Handle<RedactorManager> before = redactor;
    input.KeyPress(engine::Key::R);
    world.Step(2);
    EXPECT_FALSE(before);
    EXPECT_NE(world.scene().FindComponent<RedactorManager>(), nullptr);
    EXPECT_EQ(world.runtime().ActiveSceneName(), "Editor");
}

TEST_F(EditorSceneTest, ADragFromTheEntryPinCapturesAnotherPin) {
    world.StepSeconds(3);
    const std::vector<PinPoint*> pins = Pins();
    PinPoint* entry = pins[0];
    PinPoint* neutral = pins[1];
    ASSERT_EQ(neutral->Type(), PinType::Neutral);
    // Read before the drag, because the capture is checked as a gain: the neutral pin's start
    // points on top of this value.
    const int before = hero()->Score;

    EXPECT_EQ(Drag(*entry, *neutral), std::vector<bool>{true});
    EXPECT_EQ(neutral->OwnerType(), PinOwnerType::HeroCurrent);
    // The pin the hero left stays his, but only the one he stands on is HeroCurrent.
    EXPECT_EQ(entry->OwnerType(), PinOwnerType::Hero);
    EXPECT_EQ(hero()->Score, before + neutral->_startPoints);
    const engine::Vec3 at = hero()->GetTransform().Position();
    EXPECT_NEAR(at.x, neutral->Position().x, 1e-3f);
    EXPECT_NEAR(at.z, neutral->Position().z, 1e-3f);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

TEST_F(EditorSceneTest, TheKeysSaveRescorePlayAgainAndLoad) {
    world.StepSeconds(3);
    // The baseline for the whole test: the save, the replay and the load must all lead back to
    // these pins.
    const LevelModel authored = redactor->CreateLevelModel();
    const int entryScore = authored.Pins[0].Score;

    // Played on, the hero stands on another neutral pin; a save still keeps the entry pin.
    ASSERT_EQ(Drag(*Pins()[0], *Pins()[1]), std::vector<bool>{true});
    Key(engine::Key::S);
    EXPECT_EQ(world.log().CountWith(engine::LogType::Log, {"Editor: S", "\"Custom\""}), 1);
    const LevelModel saved =
        SaveHelper::ParseLevel(engine::testing::ReadText(work.StageFile("Custom")), "Custom");
    EXPECT_EQ(saved.Pins, authored.Pins);
    EXPECT_EQ(saved.FirstPinIndex, authored.FirstPinIndex);
    ExpectFreshStart(entryScore);

    // Capturing a pin again leaves the board changed, so the fresh start after P has to come from
    // that key.
    ASSERT_EQ(Drag(*Pins()[0], *Pins()[1]), std::vector<bool>{true});
    Key(engine::Key::P);
    ExpectFreshStart(entryScore);

    // The next seed rescores the level and plays it afresh: the hero starts with the new score.
    const int seed = redactor->_seed;
    Key(engine::Key::N);
    EXPECT_EQ(redactor->_seed, seed + 1);
    const LevelModel rescored = redactor->CreateLevelModel();
    // Compared as sets per kind, so merely swapping scores between pins of one kind would not
    // count as a rescore.
    EXPECT_NE(testing::ScoresByKind(rescored), testing::ScoresByKind(authored));
    // The entry score lies in a half-open range: 50 and 99 pass, 100 does not.
    EXPECT_GE(rescored.Pins[0].Score, 50);
    EXPECT_LT(rescored.Pins[0].Score, 100);
    ExpectFreshStart(rescored.Pins[0].Score);

    // Loading brings the saved scores back.
    Key(engine::Key::L);
    // The file was written before N changed the scores, so matching the authored pins shows that
    // they came from the file and not from the scene.
    EXPECT_EQ(redactor->CreateLevelModel().Pins, authored.Pins);
    ExpectFreshStart(entryScore);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

} // namespace
} // namespace game

// The level record built from hand-placed pins, the entry pin search, and the play-in-place
// start, in the playable world without any level flow.

#include "game/editor/RedactorManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "game/bridge/BridgeConnector.h"
#include "game/editor/StageRedactor.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/scene/WorldBuild.h"
#include "tests/game/editor/EditorWorld.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::PlacePin;

// Builds the world and the capture part by hand and points the tool at an empty pin container.
// Each test places its own pins, so the index of a pin follows from the order in which the test
// adds it.
class EditorRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &world.scene().CreateObject("World")->GetTransform();
        built = scene::BuildWorld(world.scene(), root);
        scene::BuildCapture(world.scene(), root);
        // The callback reads built.pins, so BuildWorld must have run before the tool is made.
        redactor = world.Make<RedactorManager>("RedactorManager", [&](RedactorManager& tool) {
            tool._container = built.pins;
            tool._pinPrefabs = testing::AllPinTemplates();
        });
    }

    // Puts the pin under the container, where the record looks for it. Tests that need another
    // parent call PlacePin directly. The position is a world position in both cases.
    PinPoint* Pin(PinType type, engine::Vec3 at, int points = 1, bool crown = false) {
        return PlacePin(built.pins, type, at, points, crown);
    }
    engine::Vec3 HeroAt() const { return HeroController::CurrentHero()->GetTransform().Position(); }

    engine::testing::GameWorld world;
    engine::Transform* root = nullptr;
    scene::World built{};
    RedactorManager* redactor = nullptr;
};

// Seven pins are placed and four are recorded. The other three are left out for different reasons:
// one is inactive itself, one has an inactive parent, and one lies outside the container.
TEST_F(EditorRecordTest, RecordsTheActivePinsUnderTheContainerInHierarchyOrder) {
    // A moved container: positions are written as the world sees them.
    built.pins->SetLocalPosition({1, 0, 2});
    Pin(PinType::Neutral, {1, 0, 2}, 4);
    // Row stands between two direct children of the container, so its two pins must come before
    // the EnemyAdd pin. That is the order of a depth-first walk; going level by level would put
    // EnemyAdd second.
    engine::Transform* row = &world.scene().CreateObject("Row", built.pins)->GetTransform();
    PinPoint* guard = PlacePin(row, PinType::Enemy, {-1, 0, 6}, 7, true);
    PlacePin(row, PinType::MultX3, {2, 0, 8}, 0);
    Pin(PinType::EnemyAdd, {0, 0, 11}, 3);
    Pin(PinType::Neutral, {3, 0, 4}, 9)->Owner().SetActive(false);
    engine::Transform* hidden = &world.scene().CreateObject("Hidden", built.pins)->GetTransform();
    PlacePin(hidden, PinType::Neutral, {-3, 0, 4}, 9);
    hidden->Owner().SetActive(false);
    PlacePin(root, PinType::Neutral, {0, 0, 1}, 2); // outside the container
    // Points a fight changed are not what the level holds.
    guard->SetPoints(0, 0);

    const LevelModel model = redactor->CreateLevelModel();
    using Pin = LevelModel::PinModel;
    // The guard is expected with its 7 start points and its crown, although SetPoints has just set
    // its current points to 0.
    const std::vector<Pin> expected{
        {{1, 0, 2}, PinType::Neutral, 4, false},
        {{-1, 0, 6}, PinType::Enemy, 7, true},
        {{2, 0, 8}, PinType::MultX3, 0, false},
        {{0, 0, 11}, PinType::EnemyAdd, 3, false},
    };
    // Fatal, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(model.Pins.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.Pins[i].Type, expected[i].Type);
        EXPECT_EQ(model.Pins[i].Score, expected[i].Score);
        EXPECT_EQ(model.Pins[i].IfHasCrown, expected[i].IfHasCrown);
        // Compared with a tolerance, since the world position is worked out from a local one under
        // the moved container.
        EXPECT_NEAR(model.Pins[i].P.x, expected[i].P.x, 1e-5f);
        EXPECT_NEAR(model.Pins[i].P.y, expected[i].P.y, 1e-5f);
        EXPECT_NEAR(model.Pins[i].P.z, expected[i].P.z, 1e-5f);
    }
    EXPECT_EQ(model.StartScore, 0);
    EXPECT_EQ(model.FirstPinIndex, 0);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

// The enemy at 0.5 is nearest but is no neutral. Of the neutrals, the side pins are 2 across and 1
// ahead, closer than the one at 6. With the order enemy, far, right, left, the tie goes to right
// at index 2; once left is moved to the front, it goes to left at index 0.
TEST_F(EditorRecordTest, TheEntryPinIsTheNeutralNearestTheHeroAndTheEarlierOneOnATie) {
    // The hero stands at the origin on the trace plane; the two side pins are exactly as far.
    Pin(PinType::Enemy, {0, 0, 0.5f});
    Pin(PinType::Neutral, {0, 0, 6});
    PinPoint* right = Pin(PinType::Neutral, {2, 0, 1});
    PinPoint* left = Pin(PinType::Neutral, {-2, 0, 1});
    // The distances must be equal to the last bit, or the order of the pins would not decide
    // anything.
    ASSERT_EQ((right->Position() - HeroAt()).Length(), (left->Position() - HeroAt()).Length());

    EXPECT_EQ(redactor->CreateLevelModel().FirstPinIndex, 2);
    left->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(redactor->CreateLevelModel().FirstPinIndex, 0);

    // Here the order of the list passed in settles the tie, not the order in the hierarchy.
    EXPECT_EQ(RedactorManager::FindNearestNeutralToHero({left, right}), left);
    EXPECT_EQ(RedactorManager::FindNearestNeutralToHero({right, left}), right);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

// The entry pin is the neutral at (1, 0, 2), index 1. A camera at (3, 7, -4) gives the shift (2,
// 7, -6), and one at (0, 5, -1) gives (-1, 5, -3), so the shift is worked out anew for each
// record.
TEST_F(EditorRecordTest, TheCameraShiftIsTheCameraLessTheEntryPinWhenTheRecordIsBuilt) {
    Pin(PinType::Enemy, {0, 0, 5});
    Pin(PinType::Neutral, {1, 0, 2});
    engine::Transform& camera = engine::Camera::Main()->GetTransform();
    camera.SetPosition({3, 7, -4});
    const LevelModel first = redactor->CreateLevelModel();
    camera.SetPosition({0, 5, -1});
    const LevelModel second = redactor->CreateLevelModel();

    // CameraShift may be empty, so it is checked before it is dereferenced below.
    ASSERT_TRUE(first.CameraShift && second.CameraShift);
    EXPECT_EQ(first.FirstPinIndex, 1);
    EXPECT_EQ(engine::Vec3(*first.CameraShift), (engine::Vec3{2, 7, -6}));
    EXPECT_EQ(engine::Vec3(*second.CameraShift), (engine::Vec3{-1, 5, -3}));
}

// The MultX2 pin is much nearer to the hero, yet the entry is index 0: without a neutral pin,
// distance plays no part.
TEST_F(EditorRecordTest, WithoutANeutralPinTheFirstPinIsTheEntryAfterAnError) {
    Pin(PinType::Enemy, {3, 0, 5});
    Pin(PinType::MultX2, {0, 0, 0.5f});
    EXPECT_EQ(redactor->CreateLevelModel().FirstPinIndex, 0);
    EXPECT_EQ(world.log().Of(engine::LogType::Error),
              std::vector<std::string>{"ERROR: no neutral pins near to Hero"});
}

TEST_F(EditorRecordTest, WithoutAHeroTheFirstPinIsTheEntryAfterAnError) {
    PinPoint* enemy = Pin(PinType::Enemy, {0, 0, 0.5f});
    Pin(PinType::Neutral, {3, 0, 5});
    Pin(PinType::Neutral, {0, 0, 1});
    // Destroyed at once, so the hero is already gone when the record is built in the same frame.
    world.scene().DestroyImmediate(&HeroController::CurrentHero()->Owner());

    EXPECT_EQ(redactor->CreateLevelModel().FirstPinIndex, 0);
    EXPECT_EQ(world.log().Of(engine::LogType::Error),
              std::vector<std::string>{"ERROR: no hero on the scene"});
    // Without neutral pins that is said first, whether there is a hero or not.
    world.log().Clear();
    // The search itself answers with null; index 0 is what the record falls back to.
    EXPECT_EQ(RedactorManager::FindNearestNeutralToHero({enemy}), nullptr);
    EXPECT_EQ(world.log().Of(engine::LogType::Error),
              std::vector<std::string>{"ERROR: no neutral pins near to Hero"});
}

// Four pins are placed but one is inactive, hence "loaded 3". The entry pin comes last in the
// container, so it must be found by its distance to the hero and not by its index.
TEST_F(EditorRecordTest, PlayInPlaceAnnouncesTheLevelThenTheHeroTakesTheEntryPin) {
    PinPoint* guard = Pin(PinType::Enemy, {0, 0, 4}, 3);
    PinPoint* far = Pin(PinType::Neutral, {2, 0, 7}, 6);
    PinPoint* entry = Pin(PinType::Neutral, {0, 0, 0}, 10);
    Pin(PinType::Neutral, {-2, 0, 7}, 6)->Owner().SetActive(false);
    // A score left from before. The hero must end with the entry pin's 10; if the old score were
    // kept, he would have 50.
    HeroController::CurrentHero()->SetScore(40, 0);

    // Subscribed before the StageRedactor exists, so no event of its start is missed.
    testing::PlayRecorder recorder;
    world.Make<StageRedactor>("StageRedactor");
    world.Step();

    // The order matters: the level is announced first, then comes an attack with no source pin,
    // then the state change.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"loaded 3", "attack from none", "state 1"}));
    ASSERT_TRUE(recorder.level);
    EXPECT_EQ(*recorder.level, (PinList{guard, far, entry}));
    EXPECT_EQ(recorder.attacked, entry);
    EXPECT_TRUE(built.connector->IfEnabled());

    // The ordinary attack resolution hands the hero the entry pin and its points, counted from 0.
    world.StepSeconds(3);
    EXPECT_EQ(entry->OwnerType(), PinOwnerType::HeroCurrent);
    EXPECT_EQ(HeroController::CurrentHero()->Score, 10);
    EXPECT_EQ(guard->OwnerType(), PinOwnerType::Foreign);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

// The level is still announced, with 0 pins, but no attack and no state change follow and the
// connector stays off. The recorder writes 0 for a null list as well as for an empty one.
TEST_F(EditorRecordTest, PlayInPlaceWithoutAnyPinLogsAnErrorAndPlaysNothing) {
    testing::PlayRecorder recorder;
    world.Make<StageRedactor>("StageRedactor");
    world.Step();

    EXPECT_EQ(recorder.events, std::vector<std::string>{"loaded 0"});
    EXPECT_FALSE(built.connector->IfEnabled());
    EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {"StageRedactor", "no pin"}), 1);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

} // namespace
} // namespace game

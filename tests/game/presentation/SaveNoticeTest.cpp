/*
 * Tests the notice that tells the player progress cannot be saved: when it comes and goes, where
 * it sits and whether its texts fit. The fixture starts a real game scene at the screen size given
 * as the parameter, so both tests run once upright and once sideways. The first test makes writes
 * fail and carries the notice through menu, level, defeat and kingdom before letting a write
 * succeed. The second only measures texts and needs no failure.
 */
#include "game/presentation/SaveNotice.h"

#include "engine/core/Screen.h"
#include "engine/font/TextLayout.h"
#include "engine/store/SaveProblem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/core/Stage.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/presentation/HintPanel.h"
#include "game/presentation/ResultMoment.h"
#include "tests/engine/font/CommittedAtlas.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

// On each axis the later start must come before the earlier end. The comparison is strict, so
// rectangles that only touch do not overlap: spans 0 to 100 and 100 to 150 give 100 < 100, which
// is false.
bool Overlap(engine::Rect a, engine::Rect b) {
    return std::max(a.x, b.x) < std::min(a.x + a.width, b.x + b.width) &&
           std::max(a.y, b.y) < std::min(a.y + a.height, b.y + b.height);
}

class SaveNoticeTest : public ::testing::TestWithParam<engine::Vec2> {
protected:
    // The size is set before Start so that the scene comes up in the shape under test.
    void SetUp() override {
        engine::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        world.AddShippedLevel("Tutorial1");
        world.Start();
        notice = world.scene().FindComponent<SaveNotice>(true);
        ASSERT_NE(notice, nullptr);
    }
    // The screen size is static and outlives the fixture, so it is set back for the tests that
    // follow.
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }

    HintPanel& Panel() const { return *notice->_panel; }
    // The panel's own flag is not enough: under an inactive parent it would claim to be shown
    // while nothing is on screen.
    bool Shown() const { return Panel().IfShown() && Panel().Owner().ActiveInHierarchy(); }

    // The notice on screen and over none of the interface it keeps clear of.
    void ExpectClear(const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(Shown());
        const engine::Rect mine = Panel().Owner().GetComponent<engine::UiRect>()->ScreenRect();
        const engine::Vec2 screen = GetParam();
        EXPECT_GE(mine.x, 0);
        EXPECT_GE(mine.y, 0);
        EXPECT_LE(mine.x + mine.width, screen.x);
        EXPECT_LE(mine.y + mine.height, screen.y);
        for (const engine::Handle<engine::UiRect>& other : notice->_keepClearOf) {
            // Elements that are inactive at the moment are skipped, so one list serves the menu,
            // the level and the kingdom alike.
            if (other->Owner().ActiveInHierarchy()) {
                EXPECT_FALSE(Overlap(mine, other->ScreenRect())) << other->Owner().Name();
            }
        }
    }

    engine::testing::GameSceneWorld world;
    // Points into the scene held by world, so it must not be used beyond it.
    SaveNotice* notice = nullptr;
};

TEST_P(SaveNoticeTest, TheProblemShowsClearOfTheInterfaceUntilAWriteWorks) {
    // Every element it keeps clear of was found in the interface.
    ASSERT_EQ(notice->_keepClearOf.size(), 12u);
    // The count alone would accept empty handles, and ExpectClear dereferences each one without a
    // check.
    for (const engine::Handle<engine::UiRect>& other : notice->_keepClearOf)
        ASSERT_TRUE(other);
    world.Step(5);
    EXPECT_FALSE(Shown());

    // A folder cannot be opened as a file, so while it bears this name the store's writes fail.
    const std::filesystem::path inTheWay = world.folder() / "prefs.json.tmp";
    std::filesystem::create_directory(inTheWay);
    GameSave::SetScore(5);
    world.Step();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Panel().ShownText(),
              "Progress cannot be saved: something in the data folder is in the way");
    ExpectClear("in the menu");

    EventsManager::OnStartGameClicked.Raise();
    ASSERT_TRUE(world.StepUntil([] { return Stage::Instance->State() == StageState::Game; }));
    world.Step();
    ExpectClear("in a level");

    // A capture announced as not won ends the level in defeat without a fight being played.
    PinPoint* pin = world.scene().FindComponent<LevelLoader>()->GetFirstPin();
    EventsManager::OnPointCaptured.Raise(pin, false);
    world.StepSeconds(0.5);
    ASSERT_EQ(GameController::Instance->State(), GameState::Menu);
    ExpectClear("over the defeat");

    // The empty kingdom, with its hint.
    GameSave::SetScore(0);
    GameSave::SetBuildingPercent(0);
    world.StepSeconds(5.0);
    GameController::Instance->GoToKingdom();
    ASSERT_TRUE(
        world.StepUntil([] { return GameController::Instance->State() == GameState::Kingdom; }));
    world.StepSeconds(2.0);
    ExpectClear("in the empty kingdom");
    // Set while writes still fail, so this value can reach the disk only with a later write.
    GameSave::SetScore(7);

    // The progress was kept meanwhile; the first write that works takes the notice away.
    std::filesystem::remove(inTheWay);
    // This gives the store a fresh reason to write once the way is free.
    GameSave::SetCrowns(0);
    world.StepSeconds(1.0);
    EXPECT_FALSE(Shown());
    // A second store opened on the same folder reads what is on disk, so the 7 proves that the
    // score was written and not merely remembered.
    EXPECT_EQ(engine::KeyValueStore(world.folder().path()).GetInt("Score"), 7);
}

TEST_P(SaveNoticeTest, EveryProblemFitsTheNoticeInEachOfItsPlaces) {
    const engine::GlyphAtlas& atlas = engine::testing::CommittedAtlas();
    const engine::Text* label = Panel().Owner().GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    const bool sideways = GetParam().x > GetParam().y;
    for (const SaveNotice::Place& place : sideways ? notice->_sideways : notice->_upright) {
        // Counts from 1 up to Other, so a problem added to the enum after Other would go
        // unmeasured.
        for (int p = 1; p <= static_cast<int>(engine::SaveProblem::Other); ++p) {
            const auto problem = static_cast<engine::SaveProblem>(p);
            engine::Text measured;
            measured.SetText(SaveNotice::Text(std::string(engine::SaveProblemText(problem))));
            std::vector<engine::GlyphQuad> quads;
            // The text gets 40 less than the place both ways: a place of 600 by 140 would leave
            // 560 by 100.
            const engine::Vec2 room{place.size.x - 40, place.size.y - 40};
            // The label's own font size and alignment are used, so a change to them is measured
            // too. The quads are only an output the call needs; the returned size is what counts.
            const engine::Vec2 size =
                engine::LayOutText(atlas, measured.Runs(), label->fontSize, label->alignment,
                                   {{0, 0}, room}, true, quads);
            EXPECT_LE(size.x, room.x) << measured.GetText();
            EXPECT_LE(size.y, room.y) << measured.GetText();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SaveNoticeTest,
                         ::testing::Values(engine::Vec2{540, 960}, engine::Vec2{960, 540}),
                         [](const auto& shape) {
                             // Names the runs by shape: 540 < 960 gives Upright, 960 by 540 gives
                             // Sideways. The names have to differ within the suite.
                             return std::string(shape.param.x < shape.param.y ? "Upright"
                                                                              : "Sideways");
                         });

} // namespace
} // namespace game

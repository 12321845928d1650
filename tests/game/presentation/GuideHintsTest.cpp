#include "engine/core/SceneObject.h"
#include "engine/font/TextLayout.h"
#include "engine/ui/LandscapePlacement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/presentation/HintPanel.h"
#include "game/presentation/HintSeen.h"
#include "game/presentation/KingdomHint.h"
#include "game/presentation/LevelHints.h"
#include "game/presentation/MenuHints.h"
#include "game/presentation/ReservedArea.h"
#include "tests/engine/font/CommittedAtlas.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Where the hint band stood when the level's pins were delivered: what the framing reads.
struct BandAtLoad {
    bool active = false;
    bool reserved = false;
    float height = 0;
};

class GuideHintsTest : public ::testing::Test {
protected:
    ~GuideHintsTest() override {
        EventsManager::OnLevelLoaded.Unsubscribe(this, &GuideHintsTest::Loaded);
    }

    // Builds the scene (again, as a full restart does) and listens after the hints do.
    void Start() {
        if (started_) {
            EventsManager::OnLevelLoaded.Unsubscribe(this, &GuideHintsTest::Loaded);
            world.runtime().ReloadScene();
            world.Step();
        } else {
            world.Start();
        }
        started_ = true;
        EventsManager::OnLevelLoaded.Subscribe(this, &GuideHintsTest::Loaded);
        levelHints = world.scene().FindComponent<LevelHints>(true);
        menuHints = world.scene().FindComponent<MenuHints>(true);
        kingdomHint = world.scene().FindComponent<KingdomHint>(true);
        ASSERT_TRUE(levelHints && menuHints && kingdomHint);
        ASSERT_EQ(levelHints->_panels.size(), 2u);
    }

    // A start request, then frames until the level is playable.
    void PlayLevel() {
        band = {};
        EventsManager::OnStartGameClicked.Raise();
        ASSERT_TRUE(world.StepUntil([] { return Stage::Instance->State() == StageState::Game; }))
            << "the level never became playable";
        world.Step();
    }

    // Loses the level as a lost fight does.
    void LoseLevel() {
        PinPoint* pin = world.scene().FindComponent<LevelLoader>()->GetFirstPin();
        EventsManager::OnPointCaptured.Raise(pin, false);
        world.Step();
        ASSERT_EQ(GameController::Instance->State(), GameState::Menu);
    }

    // The texts of the level hints on show, bottom first.
    std::vector<std::string> LevelHintTexts() const {
        std::vector<std::string> texts;
        for (const engine::Handle<HintPanel>& panel : levelHints->_panels)
            if (panel && panel->IfShown() && panel->Owner().ActiveInHierarchy())
                texts.push_back(panel->ShownText());
        return texts;
    }
    std::string Text(const LevelHints::Mechanic mechanic) const {
        for (const LevelHints::Hint& hint : levelHints->_hints)
            if (hint.mechanic == mechanic)
                return hint.text;
        return "";
    }
    bool TutorialHintShown() const {
        return levelHints->_tutorialHint && levelHints->_tutorialHint->ActiveInHierarchy();
    }
    HintPanel& MenuPanel() const { return *menuHints->_panel; }
    HintPanel& KingdomPanel() const { return *kingdomHint->_panel; }

    engine::testing::GameSceneWorld world;
    LevelHints* levelHints = nullptr;
    MenuHints* menuHints = nullptr;
    KingdomHint* kingdomHint = nullptr;
    BandAtLoad band;

private:
    void Loaded(const SharedPinList&) {
        engine::SceneObject* object = levelHints->_band.Get();
        band.active = object && object->ActiveInHierarchy();
        band.reserved = object && object->GetComponent<ReservedArea>();
        band.height = object ? object->GetComponent<engine::UiRect>()->size.y : 0;
    }
    bool started_ = false;
};

TEST_F(GuideHintsTest, AMechanicsHintShowsOnceAcrossAFullRestart) {
    world.AddShippedLevel("Tutorial1");
    Start();
    PlayLevel();
    // The first level brings a crowned guard: its hint over the tutorial's, in a band that was
    // on and reserved when the pins were delivered.
    EXPECT_TRUE(band.active);
    EXPECT_TRUE(band.reserved);
    const float bothHeight = band.height;
    EXPECT_GT(bothHeight, levelHints->_tutorialHeight + levelHints->_panelHeight);
    EXPECT_TRUE(TutorialHintShown());
    EXPECT_EQ(LevelHintTexts(), std::vector<std::string>{Text(LevelHints::Mechanic::CrownEnemy)});
    EXPECT_TRUE(HintSeen::IfSeen(HintSeen::kCrownEnemy));

    // The next start of the same level, after a full restart: only the tutorial's hint.
    Start();
    PlayLevel();
    EXPECT_TRUE(band.active);
    EXPECT_LT(band.height, bothHeight);
    EXPECT_TRUE(TutorialHintShown());
    EXPECT_TRUE(LevelHintTexts().empty());

    // The band goes with the level.
    LoseLevel();
    EXPECT_FALSE(levelHints->_band->ActiveInHierarchy());
    EXPECT_FALSE(TutorialHintShown());
}

TEST_F(GuideHintsTest, TheSecondTutorialIntroducesTheMultiplierAndTheCastle) {
    world.AddShippedLevel("Tutorial2");
    LevelNameHelper::SaveLevelNum(1);
    Start();
    PlayLevel();
    EXPECT_TRUE(band.active);
    EXPECT_FALSE(TutorialHintShown());
    EXPECT_EQ(LevelHintTexts(), (std::vector<std::string>{Text(LevelHints::Mechanic::Multiplier),
                                                          Text(LevelHints::Mechanic::Castle)}));
    EXPECT_TRUE(HintSeen::IfSeen(HintSeen::kMultiplier));
    EXPECT_TRUE(HintSeen::IfSeen(HintSeen::kCastle));
    // Two at a time: the crowned guard's waits for a later level.
    EXPECT_FALSE(HintSeen::IfSeen(HintSeen::kCrownEnemy));

    LoseLevel();
    PlayLevel();
    EXPECT_EQ(LevelHintTexts(), std::vector<std::string>{Text(LevelHints::Mechanic::CrownEnemy)});
}

TEST_F(GuideHintsTest, ALevelWithNothingNewReservesNoBand) {
    world.AddLevel("Stage1", R"({"StartScore": 0, "FirstPinIndex": 0, "Pins": [
        {"P": {"x": 0, "y": 0, "z": 0}, "Type": 0, "Score": 3},
        {"P": {"x": 2, "y": 0, "z": 3}, "Type": 0, "Score": 4}]})");
    LevelNameHelper::SaveLevelNum(2);
    Start();
    PlayLevel();
    EXPECT_FALSE(band.active);
    EXPECT_FALSE(levelHints->_band->ActiveInHierarchy());
}

TEST_F(GuideHintsTest, TheFirstLossIsToldInTheMenuAfterTheDefeatOnce) {
    world.AddShippedLevel("Tutorial1");
    Start();
    EXPECT_FALSE(MenuPanel().IfShown());
    PlayLevel();
    LoseLevel();
    // Not over the defeat moment: a couple of seconds later.
    world.StepSeconds(1.0);
    EXPECT_FALSE(MenuPanel().IfShown());
    world.StepSeconds(2.0);
    ASSERT_TRUE(MenuPanel().IfShown());
    EXPECT_EQ(MenuPanel().ShownText(), menuHints->_lossText);
    EXPECT_TRUE(MenuPanel().Owner().ActiveInHierarchy());
    EXPECT_TRUE(HintSeen::IfSeen(HintSeen::kFirstLoss));

    // Play takes it away; the next loss, and a restart, tell nothing more.
    PlayLevel();
    EXPECT_FALSE(MenuPanel().IfShown());
    LoseLevel();
    world.StepSeconds(3.0);
    EXPECT_FALSE(MenuPanel().IfShown());
    Start();
    world.StepSeconds(3.0);
    EXPECT_FALSE(MenuPanel().IfShown());
}

TEST_F(GuideHintsTest, ALossLeftBeforeTheHintIsToldOnTheNextMenuVisit) {
    world.AddShippedLevel("Tutorial1");
    Start();
    PlayLevel();
    LoseLevel();
    PlayLevel(); // straight back in, before the hint came
    EXPECT_FALSE(MenuPanel().IfShown());
    EXPECT_TRUE(menuHints->IfLossPending());
    Stage::Instance->RestartLevel(); // a soft restart passes the menu at once
    ASSERT_TRUE(world.StepUntil([] { return Stage::Instance->State() == StageState::Game; }));
    LoseLevel();
    world.StepSeconds(3.0);
    EXPECT_EQ(MenuPanel().ShownText(), menuHints->_lossText);
}

TEST_F(GuideHintsTest, TenCrownsAreToldOnceInTheMenu) {
    GameSave::SetCrowns(9);
    Start();
    world.StepSeconds(3.0);
    EXPECT_FALSE(MenuPanel().IfShown());

    GameSave::SetCrowns(GameController::kCrownsForKingdom);
    Start();
    world.StepSeconds(3.0);
    ASSERT_TRUE(MenuPanel().IfShown());
    EXPECT_EQ(MenuPanel().ShownText(), menuHints->_crownsText);
    EXPECT_TRUE(HintSeen::IfSeen(HintSeen::kTenCrowns));

    Start();
    world.StepSeconds(3.0);
    EXPECT_FALSE(MenuPanel().IfShown());
}

TEST_F(GuideHintsTest, AnEmptyKingdomSaysHowToFillItUntilTheFirstCrownPays) {
    GameSave::SetCrowns(2);
    Start();
    GameController::Instance->GoToKingdom();
    ASSERT_TRUE(
        world.StepUntil([] { return GameController::Instance->State() == GameState::Kingdom; }));
    world.Step();
    const bool shownAtArrival = KingdomPanel().IfShown();
    EXPECT_TRUE(shownAtArrival || GameSave::BuildingPercent() > 0);
    // The crowns turn into score: the percent rises and the hint goes.
    ASSERT_TRUE(world.StepUntil([] { return GameSave::Crowns() == 0; }));
    world.Step();
    EXPECT_GT(GameSave::BuildingPercent(), 0.0f);
    EXPECT_FALSE(KingdomPanel().IfShown());

    // With nothing to bring, it stays while the player looks at the empty kingdom.
    GameSave::SetScore(0);
    GameSave::SetBuildingPercent(0);
    Start();
    EXPECT_FALSE(KingdomPanel().IfShown());
    GameController::Instance->GoToKingdom();
    ASSERT_TRUE(
        world.StepUntil([] { return GameController::Instance->State() == GameState::Kingdom; }));
    world.StepSeconds(2.0);
    ASSERT_TRUE(KingdomPanel().IfShown());
    EXPECT_EQ(KingdomPanel().ShownText(), kingdomHint->_text);
    EXPECT_TRUE(KingdomPanel().Owner().ActiveInHierarchy());
    GameController::Instance->GoToMenuFromKingdom();
    world.Step();
    EXPECT_FALSE(KingdomPanel().IfShown());
}

// Every text a hint shows fits inside its panel, with room to spare at the edges.
TEST_F(GuideHintsTest, EveryHintFitsItsPanel) {
    Start();
    const engine::GlyphAtlas& atlas = engine::testing::CommittedAtlas();
    const auto expectFits = [&](engine::SceneObject& panel, const std::string& text) {
        const engine::Text* label = panel.GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(label, nullptr);
        engine::Text measured;
        measured.SetText(text);
        const engine::Vec2 size = engine::MeasureText(atlas, measured.Runs(), label->fontSize);
        const engine::Vec2 room = panel.GetComponent<engine::UiRect>()->size;
        EXPECT_LT(size.x, room.x - 40) << text;
        EXPECT_LT(size.y, room.y - 20) << text;
    };
    for (const LevelHints::Hint& hint : levelHints->_hints)
        for (const engine::Handle<HintPanel>& panel : levelHints->_panels)
            expectFits(panel->Owner(), hint.text);
    const engine::Text* tutorial =
        levelHints->_tutorialHint->GetComponentInChildren<engine::Text>(true);
    expectFits(*levelHints->_tutorialHint, tutorial->GetText());
    expectFits(MenuPanel().Owner(), menuHints->_lossText);
    expectFits(MenuPanel().Owner(), menuHints->_crownsText);
    expectFits(KingdomPanel().Owner(), kingdomHint->_text);

    // Sideways the menu's and the kingdom's panels are narrower: their lines wrap, and the
    // wrapped block still fits.
    const auto expectFitsSideways = [&](engine::SceneObject& panel, const std::string& text) {
        const auto* placement = panel.GetComponent<engine::LandscapePlacement>();
        ASSERT_NE(placement, nullptr);
        const engine::Vec2 room = placement->landscape.size;
        const engine::Text* label = panel.GetComponentInChildren<engine::Text>(true);
        engine::Text measured;
        measured.SetText(text);
        std::vector<engine::GlyphQuad> quads;
        const engine::Vec2 size =
            engine::LayOutText(atlas, measured.Runs(), label->fontSize, label->alignment,
                               {{0, 0}, {room.x - 40, room.y - 20}}, true, quads);
        EXPECT_LT(size.x, room.x - 40) << text;
        EXPECT_LT(size.y, room.y - 20) << text;
    };
    expectFitsSideways(MenuPanel().Owner(), menuHints->_lossText);
    expectFitsSideways(MenuPanel().Owner(), menuHints->_crownsText);
    expectFitsSideways(KingdomPanel().Owner(), kingdomHint->_text);
}

} // namespace
} // namespace game

/*
 * Follows a run through the stage: start request, pending load, play, win or loss, and back to the
 * menu. Tests raise the hub's events by hand, let the fake loader finish or fail, and compare the
 * journal to fix the order of the calls. Saved level number, seed and analytics lines show what
 * each ending leaves behind. The last tests reload a whole registered scene, to show that saved
 * values survive while the objects and their subscriptions are replaced.
 */
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/ButtonRestart.h"
#include "game/core/ButtonSoftRestart.h"
#include "game/core/GameSave.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/ReloadHotKey.h"
#include "tests/game/core/FlowWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;

// Each announced state reaches the stage, so it has to ignore the ones that are not its own.
TEST(StageTest, OnlyTheStageStateStartsARun) {
    FlowWorld world;
    for (GameState s : {GameState::Menu, GameState::Kingdom, GameState::Loading})
        world.controller->SetState(s);
    EXPECT_TRUE(world.load->calls.empty());
    EXPECT_EQ(world.stage->State(), StageState::Pause);
}

TEST(StageTest, FirstRunStartsFromTheClaimedPinAndPlaysOnceLoaded) {
    FlowWorld world;
    EventRecorder recorder;
    EventsManager::OnStartGameClicked.Raise();
    ASSERT_EQ(world.load->calls.size(), 1u);
    const FakeLoadProcess::Call& call = world.load->calls[0];
    EXPECT_EQ(call.from, world.menuPin);
    EXPECT_EQ(call.levelName, "Tutorial1");
    // (0, 12, -8) minus (0, 0, 1).
    EXPECT_EQ(call.cameraShift, engine::Vec3(0, 12, -9)); // camera minus its target
    EXPECT_LT(engine::Quat::Angle(call.cameraRotation, engine::Quat::Euler(55, 0, 0)), 0.01f);
    // Nothing was lost before, so there is no hero to revive on a first run.
    EXPECT_TRUE(world.hero->resurrections.empty());

    // Loading: the stage waits, a capture is not judged.
    EXPECT_EQ(world.stage->State(), StageState::Pause);
    SharedPinList pins = world.LoadLevel(1);
    // The false means a lost attack, which would end the level if the stage were already playing.
    EventsManager::OnPointCaptured.Raise((*pins)[0].Get(), false);
    EXPECT_EQ(world.stage->State(), StageState::Pause);
    EXPECT_TRUE(world.AnalyticsLines().empty());

    world.load->Complete();
    // No step is needed: the stage goes on from the load inside Complete().
    EXPECT_EQ(world.stage->State(), StageState::Game);
    EXPECT_FALSE(world.menuPin->Owner().ActiveSelf()); // the pin the hero left
    // Handlers nest: the stage acts inside the state change, before the recorder hears it.
    EXPECT_EQ(Journal(), (Strings{"StartProcess Tutorial1", "GameState Stage", "StartGameClicked",
                                  "StageState Game"}));
    ASSERT_EQ(world.AnalyticsLines().size(), 1u);
    EXPECT_THAT(world.AnalyticsLines()[0], HasSubstr("\"status\":\"start\""));
    // Analytics names the level by its saved number, not by its file, which is Tutorial1 here.
    EXPECT_THAT(world.AnalyticsLines()[0], HasSubstr("\"name\":\"Level_0\""));
}

TEST(StageTest, WinningTheLastPinEndsTheLevelAndAdvances) {
    FlowWorld world;
    // Saved before the run starts, because the start reads it to choose the level.
    LevelNameHelper::SaveLevelNum(4);
    SharedPinList pins = world.StartLevel(3);
    (*pins)[1]->SetOwnerType(PinOwnerType::Hero);
    // Reading the seed also draws and keeps one if none is saved, so there is a fixed value to
    // compare with.
    const int seedBefore = LevelNameHelper::GetSeed();

    EventRecorder recorder;
    // Drops the entries of the start, so that the journal holds only what the captures cause.
    Journal().clear();
    // A won pin while another is still foreign changes nothing.
    EventsManager::OnPointCaptured.Raise((*pins)[1].Get(), true);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(world.stage->State(), StageState::Game);

    (*pins)[2]->SetOwnerType(PinOwnerType::HeroCurrent);
    // All three pins now belong to the hero, as Hero or HeroCurrent; both count as conquered.
    EventsManager::OnPointCaptured.Raise((*pins)[2].Get(), true);
    // The win is announced while the level still stands, and the number advances before the menu
    // state, so whoever reacts to the menu already reads level 5.
    EXPECT_EQ(Journal(),
              (Strings{"StageState Win", "UnloadLevel", "LevelNum 5", "GameState Menu"}));
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 5);
    EXPECT_NE(LevelNameHelper::GetSeed(), seedBefore); // fixed random sequence: a new draw
    EXPECT_THAT(world.log().Of(engine::LogType::Log), Contains("Win"));
    const Strings lines = world.AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], HasSubstr("\"status\":\"complete\""));
    // The saved number is 5 by now, yet the line must name level 4.
    EXPECT_THAT(lines[1], HasSubstr("\"name\":\"Level_4\"")); // the level just played
}

TEST(StageTest, ALostAttackEndsTheLevelWhateverElseIsConquered) {
    FlowWorld world;
    LevelNameHelper::SaveLevelNum(3);
    SharedPinList pins = world.StartLevel(3);
    (*pins)[1]->SetOwnerType(PinOwnerType::Hero);
    const int seed = LevelNameHelper::GetSeed();

    EventRecorder recorder;
    Journal().clear();
    // One lost attack is enough; the stage does not look at the owners of the other pins.
    EventsManager::OnPointCaptured.Raise((*pins)[2].Get(), false);
    EXPECT_EQ(Journal(), (Strings{"StageState Lose", "UnloadLevel", "GameState Menu"}));
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 3);
    // Number and seed both stay, so the next try is the same level with the same draw.
    EXPECT_EQ(LevelNameHelper::GetSeed(), seed);
    EXPECT_THAT(world.log().Of(engine::LogType::Log), Contains("Lose"));
    const Strings lines = world.AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], HasSubstr("\"status\":\"fail\""));
    EXPECT_THAT(lines[1], HasSubstr("\"name\":\"Level_3\""));

    // The next run goes back to the pin the level started from and revives the hero there.
    PinPoint* lostOn = (*pins)[2].Get();
    // Puts the menu pin and the last connected pin on the place of the defeat, so the checks below
    // can tell whether the stage moved both back.
    world.menu->previous = world.menuPin;
    world.menu->pin = lostOn;
    world.connector->LastConnectedPin = lostOn;
    Journal().clear();
    EventsManager::OnStartGameClicked.Raise();
    // The pin must be restored before the hero is revived and the load starts, since both use it.
    // Level number 3 gives (3 - 2) % 11 = 1, the second stage.
    EXPECT_EQ(Journal(), (Strings{"RestorePin", "ResurrectHero", "StartProcess Stage2",
                                  "GameState Stage", "StartGameClicked"}));
    // The fake RestorePin only moves the menu's pin, so this one was reset by the flow itself.
    EXPECT_EQ(world.connector->LastConnectedPin.Get(), world.menuPin);
    ASSERT_EQ(world.hero->resurrections.size(), 1u);
    EXPECT_EQ(world.hero->resurrections[0], world.menuPin->Position());
    EXPECT_EQ(world.load->calls.back().from, world.menuPin);
}

TEST(StageTest, SoftRestartLosesAndStartsTheSameLevelAgain) {
    FlowWorld world;
    LevelNameHelper::SaveLevelNum(2);
    world.StartLevel(2);
    EventRecorder recorder;
    Journal().clear();

    world.Make<ButtonSoftRestart>("SoftRestart")->Click();
    // The start request nests inside: the stage restarts the run within the state change.
    EXPECT_EQ(Journal(), (Strings{"StageState Lose", "UnloadLevel", "GameState Menu", "RestorePin",
                                  "ResurrectHero", "StartProcess Stage1", "GameState Stage",
                                  "StartGameClicked"}));
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 2);
    // A soft restart writes no fail line, and the second run has not reported its start because
    // its load is still pending.
    EXPECT_EQ(world.AnalyticsLines().size(), 1u); // only the start of the first run

    // With ten crowns the same request leads to the kingdom instead.
    world.load->Complete();
    GameSave::SetCrowns(10);
    Stage::SoftRestart();
    EXPECT_EQ(world.kingdom->kingdomLoads.size(), 1u);
    // The state stays Menu because only the kingdom's own transition would change it, and the fake
    // just records the call.
    EXPECT_EQ(world.controller->State(), GameState::Menu);
}

// The failure arrives through the returned task rather than as a throw from StartProcess, so the
// stage has to handle it where it waits for the result.
TEST(StageTest, ALevelThatCannotBeBuiltLeavesTheStageAsItWas) {
    FlowWorld world;
    world.load->failWith = "Level \"Tutorial1\": not valid JSON at line 1, column 2";
    EventsManager::OnStartGameClicked.Raise();
    EXPECT_EQ(world.stage->State(), StageState::Pause);
    EXPECT_EQ(
        world.log().CountWith(engine::LogType::Error,
                              {"Level Tutorial1 could not start: Level \"Tutorial1\": not valid"}),
        1);
    // The pin the hero leaves is switched off only after a successful load; here he still stands
    // on it.
    EXPECT_TRUE(world.menuPin->Owner().ActiveSelf());
    world.Step(3); // the game goes on
}

// The level counts as finished when no living pin is foreign, so an empty or unset list is
// finished too.
TEST(StageTest, CheckFinishSkipsGonePinsAndHoldsForNoPins) {
    FlowWorld world;
    EXPECT_TRUE(world.stage->CheckFinish()); // no level yet
    SharedPinList pins = world.LoadLevel(2);
    EXPECT_FALSE(world.stage->CheckFinish());
    (*pins)[0]->SetOwnerType(PinOwnerType::Hero);
    // The second pin was never captured. Destroying it leaves an empty handle in the list, which
    // must be skipped and not read.
    world.scene().DestroyImmediate(&(*pins)[1]->Owner());
    EXPECT_TRUE(world.stage->CheckFinish());
    pins->clear(); // the loader's own list: the stage sees the change
    EXPECT_TRUE(world.stage->CheckFinish());
}

TEST(StageTest, AStageWithoutATransitionSaysSo) {
    engine::testing::GameWorld world;
    Stage* stage = world.Make<Stage>("Stage");
    // Called directly, as this world has no controller to announce the state.
    stage->OnGameStateChanged(GameState::Stage);
    EXPECT_EQ(world.log().CountWith(engine::LogType::Error, {"no level transition process"}), 1);
    EXPECT_EQ(stage->State(), StageState::Pause);
}

// The full restart: the R key or the restart control reload the scene by name.
class FullRestartTest : public ::testing::TestWithParam<bool> {};

// The parameter chooses the trigger: true presses the R key, false clicks the control. Both must
// lead to the same result.
TEST_P(FullRestartTest, ReloadsTheSceneAndKeepsTheSavedValues) {
    engine::testing::GameWorld world;
    // The builder runs again on each load, so the reload creates new objects instead of resetting
    // the old ones.
    engine::SceneRegistry::Register("FlowScene", [](engine::Scene& scene) {
        scene.CreateObject("Stage")->AddComponent<Stage>();
        scene.CreateObject("GameController")->AddComponent<GameController>();
        scene.CreateObject("Keys")->AddComponent<ReloadHotKey>();
        scene.CreateObject("Restart")->AddComponent<ButtonRestart>();
    });
    engine::ScriptedInput keys;
    world.runtime().GetInput().SetSource(&keys);
    world.runtime().LoadScene("FlowScene");
    world.Step();
    // A handle rather than a pointer, since it can still be asked after the reload whether its
    // controller lives.
    const engine::Handle<GameController> first = GameController::Instance;
    ASSERT_TRUE(first);
    // Moves away from the menu, so that finding the menu state later proves a fresh start.
    first->SetState(GameState::Stage);

    LevelNameHelper::SaveLevelNum(7);
    // Set by hand, so that a new draw during the reload would show up as a changed seed.
    engine::KeyValueStore::Global().SetInt("seed", 4321);
    GameSave::SetCrowns(3);
    GameSave::SetScore(40);
    GameSave::SetBuildingPercent(12.5f);

    if (GetParam())
        keys.KeyPress(engine::Key::R);
    else
        world.scene().FindComponent<ButtonRestart>()->Click();
    world.Step(2);

    GameController* second = GameController::Instance.Get();
    ASSERT_NE(second, nullptr);
    // The old controller is gone (its memory may hold the new one, so compare liveness).
    EXPECT_FALSE(first);
    EXPECT_EQ(second->State(), GameState::Menu);
    // One line for the first load and one for the reload; a third would mean the scene was
    // reloaded twice.
    EXPECT_EQ(world.log().CountWith(engine::LogType::Log, {"Scene loaded: FlowScene"}), 2);
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 7);
    EXPECT_EQ(LevelNameHelper::GetSeed(), 4321);
    EXPECT_EQ(GameSave::Crowns(), 3);
    EXPECT_EQ(GameSave::Score(), 40);
    EXPECT_EQ(GameSave::BuildingPercent(), 12.5f);
    // The old stage and controller left the hub: one of each answers now.
    EXPECT_EQ(EventsManager::OnGameStateChanged.HandlerCount(), 1u);
    EXPECT_EQ(EventsManager::OnLevelLoaded.HandlerCount(), 1u);
    EXPECT_EQ(EventsManager::OnPointCaptured.HandlerCount(), 1u);
    EXPECT_EQ(EventsManager::OnStartGameClicked.HandlerCount(), 1u);
    // `keys` was declared after the world and is destroyed first, so the input must drop its
    // pointer here.
    world.runtime().GetInput().SetSource(nullptr);
    // The registry is global, and the scene would otherwise stay registered for later tests.
    engine::SceneRegistry::Clear();
}

// Names the two runs RKey and Control in the test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(ByKeyAndByControl, FullRestartTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "RKey" : "Control"; });

} // namespace
} // namespace game::testing

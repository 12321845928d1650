/*
 * Checks the saved progress: level number, seed, crowns, score and building percent, and the names
 * and captions derived from them. The values live in the global key-value store, which each test
 * uses through a fresh world. The level number picks the level file and the caption, and a win
 * advances it and draws a new seed. CounterEvents listens to the hub and reads the store inside
 * each handler, which proves that a value is saved before it is announced.
 */
#include "engine/store/KeyValueStore.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/core/LevelName.h"
#include "game/core/LevelNameHelper.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Collects the hub's counter events while it lives, with what the store held at each, since
// handlers read the saved values.
struct CounterEvents {
    // Entries at the same index belong to the same event: what was announced and what the store
    // held at that moment.
    std::vector<int> levelNums, scoresAdded, savedLevelNums, savedScores;
    std::vector<float> percents, savedPercents;
    CounterEvents() {
        EventsManager::OnLevelNumChanged.Subscribe(this, &CounterEvents::LevelNum);
        EventsManager::OnScoreAdded.Subscribe(this, &CounterEvents::ScoreAdded);
        EventsManager::OnBuildingPercentChanged.Subscribe(this, &CounterEvents::Percent);
    }
    // The hub keeps a pointer to this object, so it must leave before its memory goes.
    ~CounterEvents() {
        EventsManager::OnLevelNumChanged.Unsubscribe(this, &CounterEvents::LevelNum);
        EventsManager::OnScoreAdded.Unsubscribe(this, &CounterEvents::ScoreAdded);
        EventsManager::OnBuildingPercentChanged.Unsubscribe(this, &CounterEvents::Percent);
    }
    void LevelNum(int n) {
        levelNums.push_back(n);
        savedLevelNums.push_back(LevelNameHelper::GetLevelNum());
    }
    void ScoreAdded(int n) {
        scoresAdded.push_back(n);
        savedScores.push_back(GameSave::Score());
    }
    void Percent(float p) {
        percents.push_back(p);
        savedPercents.push_back(GameSave::BuildingPercent());
    }
};

// Two tutorials come first, then eleven stages that repeat. Number 12 is (12 - 2) % 11 = 10, the
// eleventh stage; 13 gives 0 and starts again at Stage1, as does 24 with 22 % 11. Negative numbers
// fall back to the first tutorial.
TEST(ProgressionTest, LevelFileNamesRunThroughTutorialsThenStagesForever) {
    const std::vector<std::pair<int, std::string>> table{
        {0, "Tutorial1"}, {1, "Tutorial2"}, {2, "Stage1"},  {3, "Stage2"},    {12, "Stage11"},
        {13, "Stage1"},   {24, "Stage1"},   {25, "Stage2"}, {-3, "Tutorial1"}};
    for (const auto& [num, name] : table)
        EXPECT_EQ(LevelNameHelper::GetLevelFileName(num), name) << "level number " << num;

    engine::testing::GameWorld world;
    EXPECT_EQ(LevelNameHelper::GetLevelFileName(), "Tutorial1"); // nothing saved yet
    LevelNameHelper::SaveLevelNum(12);
    EXPECT_EQ(LevelNameHelper::GetLevelFileName(), "Stage11");
}

// This limit is separate from the repeat of the stage files, which begins only at number 13.
TEST(ProgressionTest, RebalancingStartsAtLevelNumberEleven) {
    engine::testing::GameWorld world;
    EXPECT_FALSE(LevelNameHelper::IfOverflow());
    LevelNameHelper::SaveLevelNum(10);
    EXPECT_FALSE(LevelNameHelper::IfOverflow());
    LevelNameHelper::SaveLevelNum(11);
    EXPECT_TRUE(LevelNameHelper::IfOverflow());
}

TEST(ProgressionTest, FreshSaveHasItsDefaults) {
    engine::testing::GameWorld world;
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 0);
    EXPECT_EQ(GameSave::Crowns(), 0);
    EXPECT_EQ(GameSave::Score(), 0);
    EXPECT_EQ(GameSave::BuildingPercent(), 0.0f);
    EXPECT_EQ(LevelName::Caption(LevelNameHelper::GetLevelNum()), "World: 1");

    // The first read of the seed draws and keeps one.
    auto& store = engine::KeyValueStore::Global();
    // Must be checked before GetSeed(), since that call itself writes the key.
    EXPECT_FALSE(store.HasKey("seed"));
    const int seed = LevelNameHelper::GetSeed();
    EXPECT_GE(seed, 0);
    EXPECT_LE(seed, 10000);
    EXPECT_EQ(store.GetInt("seed"), seed);
    EXPECT_EQ(LevelNameHelper::GetSeed(), seed);
}

TEST(ProgressionTest, WinAdvancesDrawsASeedAndRewritesTheCaption) {
    engine::testing::GameWorld world;
    CounterEvents events;
    engine::Text* text = world.scene().CreateObject("Caption")->AddComponent<engine::Text>();
    world.Make<LevelName>("LevelName", [&](LevelName& l) { l._text = text; });
    LevelNameHelper::SaveLevelNum(4);
    // A new draw could by chance repeat an ordinary seed, but it can never be -1, so the check
    // after the win is certain.
    engine::KeyValueStore::Global().SetInt("seed", -1); // outside the drawn range
    world.Step();
    // The caption counts from one: saved number 4 is shown as 5.
    EXPECT_EQ(text->GetText(), "World: 5");

    LevelNameHelper::Win();
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), 5);
    EXPECT_NE(LevelNameHelper::GetSeed(), -1);
    EXPECT_EQ(events.levelNums, std::vector<int>{5});
    EXPECT_EQ(events.savedLevelNums, std::vector<int>{5}); // saved before it is announced
    // No step has run since the win, so the caption follows the event itself.
    EXPECT_EQ(text->GetText(), "World: 6");
}

TEST(ProgressionTest, CountersSaveAndOnlyScoreAndPercentAnnounce) {
    engine::testing::GameWorld world;
    CounterEvents events;
    GameSave::SetCrowns(4);
    GameSave::SetScore(10);
    // Setting crowns or a score is silent; only adding to the score raises the event.
    EXPECT_TRUE(events.scoresAdded.empty());
    GameSave::AddScore(7);
    EXPECT_EQ(GameSave::Score(), 17);
    // The event carries the amount added, 7, while the store already holds the total, 17.
    EXPECT_EQ(events.scoresAdded, std::vector<int>{7});
    EXPECT_EQ(events.savedScores, std::vector<int>{17});
    GameSave::SetBuildingPercent(30.5f);
    // The same value again is still announced, so handlers must cope with repeats.
    GameSave::SetBuildingPercent(30.5f);
    EXPECT_EQ(events.percents, (std::vector<float>{30.5f, 30.5f}));
    EXPECT_EQ(events.savedPercents, events.percents);

    // Values live in the store, not in the classes: a reopened store reads them back.
    engine::KeyValueStore::OpenGlobal(world.folder().path());
    EXPECT_EQ(GameSave::Crowns(), 4);
    EXPECT_EQ(GameSave::Score(), 17);
    EXPECT_EQ(GameSave::BuildingPercent(), 30.5f);
}

TEST(ProgressionTest, AHandEditedSaveAtTheTopOfTheRangeDoesNotWrap) {
    constexpr int kMax = std::numeric_limits<int>::max();
    engine::testing::GameWorld world;
    CounterEvents events;
    LevelNameHelper::SaveLevelNum(kMax);
    // The caption's plus one must be computed in a type wider than int, or 2147483647 + 1 would
    // overflow.
    EXPECT_EQ(LevelName::Caption(LevelNameHelper::GetLevelNum()), "World: 2147483648");
    LevelNameHelper::Win();
    // A win at the top keeps the number where it is and still announces it.
    EXPECT_EQ(LevelNameHelper::GetLevelNum(), kMax);
    EXPECT_EQ(events.levelNums, std::vector<int>{kMax});

    // The first two sums pass the top, by 4 and by 1, and are held at it; the third lands on it
    // exactly.
    const std::vector<std::pair<int, int>> scores{{kMax - 1, 5}, {kMax, 1}, {kMax - 5, 5}};
    for (const auto& [saved, added] : scores) {
        SCOPED_TRACE(std::to_string(saved) + " + " + std::to_string(added));
        GameSave::SetScore(saved);
        GameSave::AddScore(added);
        EXPECT_EQ(GameSave::Score(), kMax);
    }
    EXPECT_EQ(events.scoresAdded, (std::vector<int>{5, 1, 5})); // the amounts, as always
}

} // namespace
} // namespace game

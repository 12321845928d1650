/*
 * Reads and writes the saved counters straight through the global key-value store, one key for
 * each, with 0 standing for an absent value. Score additions and percent changes are stored first
 * and raised on EventsManager afterwards, so a handler that reads back sees the new value; plain
 * crown and score writes raise nothing.
 */
#include "game/core/GameSave.h"

#include "engine/store/KeyValueStore.h"
#include "game/core/EventsManager.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
constexpr const char* kCrownsKey = "Crowns";
constexpr const char* kScoreKey = "Score";
constexpr const char* kPercentKey = "Percent";

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Global();
}
} // namespace

int GameSave::Crowns() {
    return Store().GetInt(kCrownsKey, 0);
}
void GameSave::SetCrowns(int crowns) {
    Store().SetInt(kCrownsKey, crowns);
}

int GameSave::Score() {
    return Store().GetInt(kScoreKey, 0);
}
void GameSave::SetScore(int score) {
    Store().SetInt(kScoreKey, score);
}

void GameSave::AddScore(int score) {
    // A hand-edited save can hold any total; clamp rather than wrap past the int range.
    const long long total = static_cast<long long>(Score()) + score;
    Store().SetInt(kScoreKey,
                   static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max())));
    // Handlers get the amount passed in even when the clamp stored less: at a total of 2147483640,
    // adding 10 stores 2147483647 and still raises 10.
    EventsManager::OnScoreAdded.Raise(score);
}

float GameSave::BuildingPercent() {
    return Store().GetFloat(kPercentKey, 0);
}

void GameSave::SetBuildingPercent(float percent) {
    Store().SetFloat(kPercentKey, percent);
    EventsManager::OnBuildingPercentChanged.Raise(percent);
}

GameSave::Together::Together() : batch_(Store()) {}

} // namespace game

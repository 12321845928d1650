#include "game/core/GameSave.h"

#include "engine/store/KeyValueStore.h"
#include "game/core/EventsManager.h"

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
    Store().SetInt(kScoreKey, Score() + score);
    EventsManager::OnScoreAdded.Raise(score);
}

float GameSave::BuildingPercent() {
    return Store().GetFloat(kPercentKey, 0);
}

void GameSave::SetBuildingPercent(float percent) {
    Store().SetFloat(kPercentKey, percent);
    EventsManager::OnBuildingPercentChanged.Raise(percent);
}

} // namespace game

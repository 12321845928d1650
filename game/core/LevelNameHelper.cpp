#include "game/core/LevelNameHelper.h"

#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/EventsManager.h"

#include <limits>

namespace game {

namespace {
constexpr const char* kLevelNumKey = "level_num";
constexpr const char* kSeedKey = "seed";
} // namespace

int LevelNameHelper::GetLevelNum() {
    return engine::KeyValueStore::Global().GetInt(kLevelNumKey, 0);
}

void LevelNameHelper::SaveLevelNum(int level) {
    engine::KeyValueStore::Global().SetInt(kLevelNumKey, level);
}

std::string LevelNameHelper::GetLevelFileName() {
    return GetLevelFileName(GetLevelNum());
}

std::string LevelNameHelper::GetLevelFileName(int levelNum) {
    // A damaged or hand-edited save can hold a negative number; play the first level then
    // rather than asking for a file that cannot exist.
    if (levelNum < 0)
        levelNum = 0;
    if (levelNum < _tutorialLevelsNum)
        return "Tutorial" + std::to_string(levelNum + 1);
    return "Stage" + std::to_string((levelNum - _tutorialLevelsNum) % _levelsNum + 1);
}

bool LevelNameHelper::IfOverflow() {
    return GetLevelNum() >= _levelsNum;
}

void LevelNameHelper::Win() {
    // A hand-edited save can sit at the top of the range; stay there rather than wrap.
    const int current = GetLevelNum();
    const int next = current < std::numeric_limits<int>::max() ? current + 1 : current;
    SaveLevelNum(next);
    ChangeSeed();
    EventsManager::OnLevelNumChanged.Raise(next);
}

void LevelNameHelper::ChangeSeed() {
    const int seed = static_cast<int>(engine::Random::Value() * 10000.0f);
    engine::KeyValueStore::Global().SetInt(kSeedKey, seed);
}

int LevelNameHelper::GetSeed() {
    auto& store = engine::KeyValueStore::Global();
    if (!store.HasKey(kSeedKey))
        ChangeSeed();
    return store.GetInt(kSeedKey, 0);
}

} // namespace game

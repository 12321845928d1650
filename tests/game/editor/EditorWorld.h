#pragma once

// Helpers for the editor tests: the playable world without any level flow, pins placed by hand,
// a working folder to save into, and a record of the hub events the play-in-place raises.

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "game/core/EventsManager.h"
#include "game/editor/RedactorManager.h"
#include "game/level/LevelModel.h"
#include "game/level/PinPoint.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/WorldBuild.h"
#include "tests/support/Files.h"
#include "tests/support/GameWorld.h"

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game::testing {

inline constexpr std::array kAllKinds{PinType::Neutral, PinType::Enemy, PinType::MultX2,
                                      PinType::MultX3, PinType::EnemyAdd};

inline std::vector<LevelLoader::PinMap> AllPinTemplates() {
    std::vector<LevelLoader::PinMap> maps;
    for (PinType kind : kAllKinds)
        maps.push_back({kind, scene::PinTemplate(kind)});
    return maps;
}

// A pin of the game's template for `type`, placed at a world position under `parent`.
inline PinPoint* PlacePin(engine::Transform* parent, PinType type, engine::Vec3 at, int points,
                          bool crown = false) {
    PinPoint* pin = scene::PinTemplate(type)
                        ->Instantiate(at, engine::Quat::Identity(), parent)
                        ->GetComponent<PinPoint>();
    pin->SetStartPoints(points);
    pin->SetCrown(crown);
    return pin;
}

// The scores of a record by kind, in no order: the rescoring shuffles which pin of a kind gets
// which score.
inline std::map<PinType, std::multiset<int>> ScoresByKind(const LevelModel& model) {
    std::map<PinType, std::multiset<int>> scores;
    for (const LevelModel::PinModel& pin : model.Pins)
        scores[pin.Type].insert(pin.Score);
    return scores;
}

// Runs in a fresh working folder (the save folder is relative to it) and goes back after.
class WorkingFolder {
public:
    WorkingFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    // Every file below the folder with its text, to see that nothing was written.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path()))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), folder_.path()).string()] =
                    engine::testing::ReadText(entry.path());
        return files;
    }
    // The level file the tool saves under `name`.
    std::filesystem::path StageFile(const std::string& name) const {
        return folder_.path() / "Assets" / "Resources" / "Stages" / (name + ".json");
    }

private:
    engine::testing::TempFolder folder_;
    std::filesystem::path previous_;
};

// The hub events of a play-in-place start, in the order raised.
struct PlayRecorder {
    std::vector<std::string> events;
    SharedPinList level;
    PinPoint* attacked = nullptr;

    PlayRecorder() {
        EventsManager::OnLevelLoaded.Subscribe(this, &PlayRecorder::Loaded);
        EventsManager::OnAttackPoint.Subscribe(this, &PlayRecorder::Attack);
        EventsManager::OnStageStateChanged.Subscribe(this, &PlayRecorder::State);
    }
    ~PlayRecorder() {
        EventsManager::OnLevelLoaded.Unsubscribe(this, &PlayRecorder::Loaded);
        EventsManager::OnAttackPoint.Unsubscribe(this, &PlayRecorder::Attack);
        EventsManager::OnStageStateChanged.Unsubscribe(this, &PlayRecorder::State);
    }
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    void Loaded(const SharedPinList& pins) {
        level = pins;
        events.push_back("loaded " + std::to_string(pins ? pins->size() : 0));
    }
    void Attack(PinPoint* from, PinPoint* to) {
        attacked = to;
        events.push_back(std::string("attack from ") + (from ? "a pin" : "none"));
    }
    void State(StageState state) {
        events.push_back("state " + std::to_string(static_cast<int>(state)));
    }
};

} // namespace game::testing

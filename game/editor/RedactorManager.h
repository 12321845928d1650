#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelModel.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PinPoint;

// The level editor's tool: turns the pins placed by hand under `_container` into a level record,
// and saves, loads and rescores the level named `_stageName`.
//
// The commands work only in the editing scene, which is the runtime's active scene named
// EditorSceneName; anywhere else (the game's own scene) they do nothing, so a tool left in a
// scene can never write or replace a level.
class RedactorManager : public engine::Component {
public:
    static constexpr std::string_view EditorSceneName = "Editor";

    // Designer values.
    std::string _stageName;                       // the level's file name, without ".json"
    engine::Handle<engine::Transform> _container; // parent of the level's pins
    std::vector<LevelLoader::PinMap> _pinPrefabs; // the pin of each kind, for loading
    int _seed = 0;                                // the rescoring seed

    // The level as it stands: the active pins under `_container` in hierarchy order with their
    // authored points (points a fight has changed since do not count), world positions, kinds
    // and crowns; the entry pin is the neutral pin nearest the hero (else the first pin), and
    // the camera shift is the main camera's position minus the entry pin's.
    LevelModel CreateLevelModel() const;
    // The neutral pin nearest the hero; at equal distance the first in `pins`. None, with an
    // error in the log, without a neutral pin or without a hero.
    static PinPoint* FindNearestNeutralToHero(const std::vector<PinPoint*>& pins);

    // Writes CreateLevelModel() to LevelSaveFolderPath + `_stageName` + ".json".
    bool SaveStage();
    // Reads `_stageName` from the save folder, else the shipped level of that name, and puts
    // its pins in place of the scene's (ApplyModel).
    bool LoadStage();
    // Rescores the pins in the scene from `_seed`, as the game rescores a level.
    bool Rebalance();

    // Replaces the pins under `_container` with the record's, at their positions with their
    // points and crowns, removes the bridges, and stands the hero (alive) on the entry pin with
    // the camera at the record's shift from it. Refused, changing nothing, for a record with
    // no pins, an entry index that is not one of them, or a kind without a template.
    bool ApplyModel(const LevelModel& model);
    // Stands the hero at `at` on the trace plane, alive, its walk stopped.
    static void PlaceHero(engine::Vec3 at);

    static constexpr std::size_t MaxStageNameLength = 64;
    // Why the commands refuse `name`, empty for a name they accept: one to 64 letters, digits,
    // '_' and '-', so it is a file name on every system, with nothing to climb out of the save
    // folder or break a log line. "a stage name may hold only letters, digits, _ and -".
    static std::string StageNameProblem(std::string_view name);
    static bool IfPlainStageName(std::string_view name);
    // `name` quoted for a message, every byte that is not printable ASCII written as \xNN, and
    // cut short past a little over the longest name.
    static std::string ShownStageName(std::string_view name);
    bool IfEditing() const;

private:
    std::vector<PinPoint*> CollectPins() const;
    static LevelModel BuildModel(const std::vector<PinPoint*>& pins);
    bool CheckCommand(const char* what) const;
};

} // namespace game

/*
 * Moves a level between the pins standing in the scene and a JSON file, in both directions. Saving
 * gathers the live pins into a LevelModel, turns it into text and swaps the file in; loading
 * builds a complete model first and hands it to ApplyModel, which checks the record before it
 * removes a pin. Rescoring uses the same model as a scratch copy and writes only the scores back.
 * The three commands return false without a log line outside the editing scene, and log the reason
 * for their other failures.
 */
#include "game/editor/RedactorManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/file/WholeFile.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DurableFile.h"
#include "engine/tween/TweenManager.h"
#include "game/bridge/BridgeConnector.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/BalanceSystem.h"
#include "game/level/LevelJson.h"
#include "game/level/LevelLoadError.h"
#include "game/level/PinPoint.h"
#include "game/level/SaveHelper.h"

#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace game {

namespace {

namespace fs = std::filesystem;

fs::path SaveFolder() {
    return fs::path(std::string(SaveHelper::LevelSaveFolderPath));
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Compares with the ASCII ranges directly, so the answer does not depend on the locale, and a byte
// of a non-ASCII letter fails whether char is signed or not.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Writes a temporary file beside `file` and renames it over, so `file` is always either the
// old level or the whole new one. A temporary file left by an earlier try (or anything put at
// its name, a link among them) is removed first, never written through. Returns the reason,
// with the system's own, on failure.
std::optional<std::string> WriteWhole(const fs::path& file, const std::string& text) {
    // Extending the path keeps the temporary file in the same folder, so the rename does not have
    // to cross file systems: a.json is first written as a.json.tmp.
    fs::path temp = file;
    temp += ".tmp";
    std::string error;
    // The || stops at the first failure: nothing is written if the old temporary file cannot be
    // removed, and `error` belongs to the step that failed.
    if (!engine::DurableFile::Remove(temp, error) || !engine::DurableFile::Write(temp, text, error))
        return temp.string() + ": " + error;
    if (!engine::DurableFile::Rename(temp, file, error)) {
        // The clean-up gets its own string so that it cannot overwrite the rename's reason, which
        // is the one to report.
        std::string ignored;
        engine::DurableFile::Remove(temp, ignored);
        return file.string() + ": " + error;
    }
    return std::nullopt;
}

} // namespace

bool RedactorManager::IfEditing() const {
    const engine::Runtime* runtime = engine::Runtime::Current();
    return runtime && runtime->ActiveSceneName() == EditorSceneName;
}

// Characters are checked before length, so once the length is reported every byte is known to be
// one ASCII character and size() is a true character count. A name of 70 letters is told it has
// 70; the same name with a space in it is refused for the space.
std::string RedactorManager::StageNameProblem(std::string_view name) {
    if (name.empty())
        return "a stage name cannot be empty";
    for (char c : name)
        if (!IsNameCharacter(c))
            return "a stage name may hold only letters, digits, _ and -";
    if (name.size() > MaxStageNameLength)
        return "a stage name may have at most " + std::to_string(MaxStageNameLength) +
               " characters (this one has " + std::to_string(name.size()) + ")";
    return {};
}

bool RedactorManager::IfPlainStageName(std::string_view name) {
    return StageNameProblem(name).empty();
}

std::string RedactorManager::ShownStageName(std::string_view name) {
    // 64 + 16 = 80 bytes: a name slightly too long is still shown whole, while one of 81 bytes or
    // more shows its first 80 and ends in dots after the closing quote.
    constexpr std::size_t kShown = MaxStageNameLength + 16;
    std::string shown = "\"";
    for (std::size_t i = 0; i < name.size() && i < kShown; ++i) {
        // Without the unsigned type a byte such as 0xE9 could turn negative and print as
        // \xFFFFFFE9. Quotes and backslashes are escaped too, so a"b is shown as a\x22b and cannot
        // be mistaken for the end of the name.
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            shown += escaped;
        }
    }
    shown += name.size() > kShown ? "\"..." : "\"";
    return shown;
}

// `what` completes the sentence "nothing ...", hence "saved" or "loaded". The wrong scene is a
// silent no; only a refused name is logged.
bool RedactorManager::CheckCommand(const char* what) const {
    if (!IfEditing())
        return false;
    const std::string problem = StageNameProblem(_stageName);
    if (problem.empty())
        return true;
    engine::Log::Error("RedactorManager: nothing " + std::string(what) + ": the stage name " +
                       ShownStageName(_stageName) + " is refused: " + problem);
    return false;
}

// Asks for active pins only, whereas ApplyModel asks for inactive ones as well when it clears the
// container. A missing container gives an empty list, which the commands report as having no pins.
std::vector<PinPoint*> RedactorManager::CollectPins() const {
    const engine::Transform* container = _container.Get();
    if (!container)
        return {};
    return container->Owner().GetComponentsInChildren<PinPoint>(false);
}

PinPoint* RedactorManager::FindNearestNeutralToHero(const std::vector<PinPoint*>& pins) {
    std::vector<PinPoint*> neutrals;
    for (PinPoint* pin : pins)
        if (pin && pin->Type() == PinType::Neutral)
            neutrals.push_back(pin);
    const Hero* hero = HeroController::CurrentHero();
    if (neutrals.empty()) {
        engine::Log::Error("ERROR: no neutral pins near to Hero");
        return nullptr;
    }
    if (!hero) {
        engine::Log::Error("ERROR: no hero on the scene");
        return nullptr;
    }
    const engine::Vec3 at = hero->GetTransform().Position();
    PinPoint* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // The `!nearest` test accepts the first candidate whatever its distance, so a list with a
    // neutral pin always yields one. The distance is measured in three dimensions, height
    // included.
    for (PinPoint* pin : neutrals) {
        const float distance = (pin->Position() - at).Length();
        // Strictly nearer only, so at equal distance the earlier pin stays.
        if (!nearest || distance < best) {
            nearest = pin;
            best = distance;
        }
    }
    return nearest;
}

// Adds one record per pin and skips none, so model.Pins[i] describes pins[i]; Rebalance depends on
// that match. The list must hold no null pins.
LevelModel RedactorManager::BuildModel(const std::vector<PinPoint*>& pins) {
    LevelModel model;
    for (const PinPoint* pin : pins) {
        LevelModel::PinModel record;
        // The authored points: the editing scene is played in place, and a fight there must
        // not change what the level holds.
        record.Score = pin->_startPoints;
        record.P = pin->Position();
        record.Type = pin->Type();
        record.IfHasCrown = pin->IfHasCrown();
        model.Pins.push_back(record);
    }
    // Leaves before the entry pin is sought: an empty list would log a needless error there and
    // has no front() to fall back on.
    if (pins.empty())
        return model;
    PinPoint* entry = FindNearestNeutralToHero(pins);
    if (!entry)
        entry = pins.front();
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (pins[i] == entry)
            model.FirstPinIndex = static_cast<int>(i);
    // Stored relative to the entry pin, and added back by ApplyModel. A camera at (0, 10, -8) and
    // an entry pin at (2, 0, 1) give (-2, 10, -9); with the pin at the same place, loading puts
    // the camera at (0, 10, -8) again.
    if (const engine::Camera* camera = engine::Camera::Main())
        model.CameraShift = camera->GetTransform().Position() - entry->Position();
    return model;
}

LevelModel RedactorManager::CreateLevelModel() const {
    return BuildModel(CollectPins());
}

bool RedactorManager::SaveStage() {
    if (!CheckCommand("saved"))
        return false;
    const LevelModel model = CreateLevelModel();
    // An empty container would only wipe a level that may have taken work.
    if (model.Pins.empty()) {
        engine::Log::Error("RedactorManager: no pins to save as " + Quoted(_stageName));
        return false;
    }
    std::string text;
    // The text is finished before the disk is touched, so a model that cannot be converted leaves
    // the saved file as it was.
    try {
        text = SaveHelper::ToJson(model);
    } catch (const std::exception& e) {
        engine::Log::Error("RedactorManager: " + Quoted(_stageName) + " not saved: " + e.what());
        return false;
    }
    const fs::path folder = SaveFolder();
    std::error_code ec;
    // The error_code overload reports failure through `ec` instead of throwing, and a folder that
    // already exists is not an error.
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("RedactorManager: " + Quoted(_stageName) + " not saved: cannot make " +
                           folder.string() + ": " + ec.message());
        return false;
    }
    const fs::path file = folder / (_stageName + ".json");
    if (std::optional<std::string> failure = WriteWhole(file, text)) {
        engine::Log::Error("RedactorManager: " + Quoted(_stageName) + " not saved: " + *failure);
        return false;
    }
    engine::Log::Info("Stage saved: " + file.string());
    return true;
}

bool RedactorManager::LoadStage() {
    if (!CheckCommand("loaded"))
        return false;
    const fs::path file = SaveFolder() / (_stageName + ".json");
    // Filled completely before ApplyModel sees it, so a failed read or parse leaves the scene's
    // pins standing.
    LevelModel model;
    std::string from;
    try {
        // Through the bounded reader: a FIFO at the name cannot block the editor, and a file
        // too large for a level is refused by its size.
        engine::WholeFile read = engine::WholeFile::Read(file, LevelJson::kMaxBytes);
        // Only a missing file leads to the shipped level. Another read failure, or an exception
        // from parsing the saved text, ends the load, so the shipped level does not quietly take
        // the place of a saved one that exists.
        if (read.Ok()) {
            model = SaveHelper::ParseLevel(read.bytes, _stageName);
            from = file.string();
        } else if (read.status == engine::WholeFile::Status::Missing) {
            model = SaveHelper::LoadObject<LevelModel>(_stageName);
            from = "the shipped level " + Quoted(_stageName);
        } else {
            engine::Log::Error("RedactorManager: " + Quoted(_stageName) +
                               " not loaded: cannot read " + file.string() + ": " + read.error);
            return false;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("RedactorManager: " + Quoted(_stageName) + " not loaded: " + e.what());
        return false;
    }
    if (!ApplyModel(model))
        return false;
    engine::Log::Info("Stage loaded: " + from);
    return true;
}

bool RedactorManager::Rebalance() {
    // Checks the scene but not the stage name, since no file is involved: pins can be rescored
    // while the name is still empty.
    if (!IfEditing())
        return false;
    const std::vector<PinPoint*> pins = CollectPins();
    if (pins.empty()) {
        engine::Log::Error("RedactorManager: no pins to rebalance");
        return false;
    }
    LevelModel model = BuildModel(pins);
    BalanceSystem().RebalanceModel(model, BalanceSystem::GameStartScoreMin,
                                   BalanceSystem::GameStartScoreMax, _seed);
    // Pairs scores with pins by index, so RebalanceModel must keep the number and order of the
    // records.
    for (std::size_t i = 0; i < pins.size(); ++i)
        pins[i]->SetStartPoints(model.Pins[i].Score);
    engine::Log::Info("Stage rebalanced with seed " + std::to_string(_seed));
    return true;
}

void RedactorManager::PlaceHero(engine::Vec3 at) {
    HeroController* controller = HeroController::Instance.Get();
    Hero* hero = controller ? controller->Hero() : nullptr;
    if (!hero)
        return;
    // A walk under way would carry the hero off again; a hero the last try killed stands up.
    if (engine::TweenManager* tweens = engine::TweenManager::Current())
        tweens->KillOf(hero->Owner());
    // Only x and z come from `at`. With a trace height of 1, a pin at (3, 0.5, 7) puts the hero at
    // (3, 1, 7); without a connector the hero keeps its present height.
    const BridgeConnector* connector = BridgeConnector::Instance.Get();
    const float y = connector ? connector->_traceY() : hero->GetTransform().Position().y;
    controller->ResurrectHero({at.x, y, at.z});
}

// Every refusal comes before the first change to the scene. From the removal of the bridges on
// there is no way back, and the result is true even if single pins fail.
bool RedactorManager::ApplyModel(const LevelModel& model) {
    engine::Transform* container = _container.Get();
    auto refuse = [](const std::string& why) {
        engine::Log::Error("RedactorManager: level not placed: " + why);
        return false;
    };
    if (!container)
        return refuse("no pin container");
    if (model.Pins.empty())
        return refuse("it has no pins");
    // With 5 pins, indexes 0 to 4 pass; -1 and 5 are refused.
    if (model.FirstPinIndex < 0 ||
        static_cast<std::size_t>(model.FirstPinIndex) >= model.Pins.size())
        return refuse("FirstPinIndex " + std::to_string(model.FirstPinIndex) +
                      " is not one of its " + std::to_string(model.Pins.size()) + " pins");
    for (const LevelModel::PinModel& record : model.Pins)
        if (const LevelLoader::PinMap* map = LevelLoader::FindPinMap(_pinPrefabs, record.Type);
            !map || !map->Prefab)
            return refuse("no pin template for kind " + std::string(PinTypeName(record.Type)));

    // The bridges lead to the pins about to go; removing them also sets a riding hero down.
    if (BridgeConnector* connector = BridgeConnector::Instance.Get())
        connector->RemoveAllBridges();
    // At once, so that a record built in the same frame sees only the new pins.
    std::vector<engine::Handle<engine::SceneObject>> old;
    // A pin component on the container itself is passed over, because destroying its object would
    // take away the parent the new pins need.
    for (PinPoint* pin : container->Owner().GetComponentsInChildren<PinPoint>(true))
        if (&pin->Owner() != &container->Owner())
            old.emplace_back(&pin->Owner());
    engine::Scene& scene = container->Owner().GetScene();
    // Handles rather than pointers, since destroying one object may already have taken a later one
    // with it, such as a pin nested under another.
    for (const engine::Handle<engine::SceneObject>& object : old)
        if (engine::SceneObject* o = object.Get())
            scene.DestroyImmediate(o);

    PinPoint* entry = nullptr;
    for (std::size_t i = 0; i < model.Pins.size(); ++i) {
        // Caught inside the loop, so one pin that cannot be built is logged and the rest are still
        // placed.
        try {
            PinPoint* pin = LevelLoader::CreatePin(_pinPrefabs, model.Pins[i], container);
            if (static_cast<int>(i) == model.FirstPinIndex)
                entry = pin;
        } catch (const LevelLoadError& error) {
            engine::Log::Error(std::string("RedactorManager: ") + error.what());
        }
    }
    // The entry pin was not built: the level has been replaced all the same, but hero and camera
    // stay where they are.
    if (!entry)
        return true;

    PlaceHero(entry->Position());
    if (model.CameraShift)
        if (engine::Camera* camera = engine::Camera::Main())
            camera->GetTransform().SetPosition(entry->Position() +
                                               engine::Vec3(*model.CameraShift));
    return true;
}

} // namespace game

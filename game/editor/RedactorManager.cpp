#include "game/editor/RedactorManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "game/bridge/BridgeConnector.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/BalanceSystem.h"
#include "game/level/LevelLoadError.h"
#include "game/level/PinPoint.h"
#include "game/level/SaveHelper.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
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

// Writes a temporary file beside `file` and renames it over, so `file` is always either the
// old level or the whole new one. Returns the reason on failure.
std::optional<std::string> WriteWhole(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return "cannot create " + temp.string();
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return "cannot write " + temp.string();
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return "cannot replace " + file.string() + ": " + ec.message();
    }
    return std::nullopt;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

} // namespace

bool RedactorManager::IfEditing() const {
    const engine::Runtime* runtime = engine::Runtime::Current();
    return runtime && runtime->ActiveSceneName() == EditorSceneName;
}

bool RedactorManager::IfPlainStageName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\") != std::string_view::npos)
        return false;
    // A NUL would cut the name short on its way to the file system.
    if (name.find('\0') != std::string_view::npos)
        return false;
    return !fs::path(std::string(name)).has_root_path();
}

bool RedactorManager::CheckCommand(const char* what) const {
    if (!IfEditing())
        return false;
    if (IfPlainStageName(_stageName))
        return true;
    engine::Log::Error("RedactorManager: the stage name " + Quoted(_stageName) +
                       " is not a plain file name (not empty, \".\" or \"..\", no folders): "
                       "nothing " +
                       what);
    return false;
}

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
    if (pins.empty())
        return model;
    PinPoint* entry = FindNearestNeutralToHero(pins);
    if (!entry)
        entry = pins.front();
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (pins[i] == entry)
            model.FirstPinIndex = static_cast<int>(i);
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
    try {
        text = SaveHelper::ToJson(model);
    } catch (const std::exception& e) {
        engine::Log::Error("RedactorManager: " + Quoted(_stageName) + " not saved: " + e.what());
        return false;
    }
    const fs::path folder = SaveFolder();
    std::error_code ec;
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
    LevelModel model;
    std::string from;
    try {
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) {
            std::optional<std::string> text = ReadWhole(file);
            if (!text) {
                engine::Log::Error("RedactorManager: cannot read " + file.string());
                return false;
            }
            model = SaveHelper::ParseLevel(*text, _stageName);
            from = file.string();
        } else {
            model = SaveHelper::LoadObject<LevelModel>(_stageName);
            from = "the shipped level " + Quoted(_stageName);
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
    const BridgeConnector* connector = BridgeConnector::Instance.Get();
    const float y = connector ? connector->_traceY() : hero->GetTransform().Position().y;
    controller->ResurrectHero({at.x, y, at.z});
}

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
    for (PinPoint* pin : container->Owner().GetComponentsInChildren<PinPoint>(true))
        if (&pin->Owner() != &container->Owner())
            old.emplace_back(&pin->Owner());
    engine::Scene& scene = container->Owner().GetScene();
    for (const engine::Handle<engine::SceneObject>& object : old)
        if (engine::SceneObject* o = object.Get())
            scene.DestroyImmediate(o);

    PinPoint* entry = nullptr;
    for (std::size_t i = 0; i < model.Pins.size(); ++i) {
        try {
            PinPoint* pin = LevelLoader::CreatePin(_pinPrefabs, model.Pins[i], container);
            if (static_cast<int>(i) == model.FirstPinIndex)
                entry = pin;
        } catch (const LevelLoadError& error) {
            engine::Log::Error(std::string("RedactorManager: ") + error.what());
        }
    }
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

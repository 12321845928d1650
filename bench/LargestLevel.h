/*
 * Sets up process-wide engine state in a scratch folder, finds the level with the most pins,
 * starts it through the game's own state change, then bridges its pins in the solver's order. A
 * caller only constructs the object and steps or draws the runtime it hands out. The data folder,
 * store, random seed and scene registry are shared by the whole process, so two of these objects
 * must not be alive together: the second would wipe the first one's folder.
 */
#pragma once

// The game scene with the largest shipped level in play and a bridge along every step of a
// winning order standing (nobody runs over them): the heaviest frame the game makes.
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/bridge/BridgeConnector.h"
#include "game/capture/Common.h"
#include "game/core/GameController.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSolver.h"
#include "game/level/PinPoint.h"
#include "game/level/SaveHelper.h"
#include "game/scene/GameScenes.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bench {

// The level number whose file has the most pins.
inline int LargestLevel() {
    int best = 0;
    std::size_t most = 0;
    for (int n = 0;
         n < game::LevelNameHelper::_tutorialLevelsNum + game::LevelNameHelper::_levelsNum; ++n) {
        const auto model = game::SaveHelper::LoadObject<game::LevelModel>(
            game::LevelNameHelper::GetLevelFileName(n));
        // Strictly greater, so on a tie the lowest number wins: pin counts 5, 9, 9 give level 1.
        // If no level has a pin, the result stays 0.
        if (model.Pins.size() > most) {
            most = model.Pins.size();
            best = n;
        }
    }
    return best;
}

// Owns a scratch data folder and a runtime showing the largest level with its bridges.
class LargestLevelScene {
public:
    LargestLevelScene()
        : folder_(std::filesystem::temp_directory_path() / "pb-largest-level-bench") {
        engine::Log::SetEcho(false);
        // Clears what an earlier run left behind, so saved progress cannot change which state the
        // game starts in.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::DataFolder::Set(folder_);
        engine::KeyValueStore::OpenGlobal(folder_);
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        engine::Random::Seed(1);
        levelNum_ = LargestLevel();
        game::LevelNameHelper::SaveLevelNum(levelNum_);

        game::RegisterGameScenes();
        runtime_.LoadScene("Game");
        runtime_.Step();
        game::GameController::Instance->SetState(game::GameState::Stage);
        // At most 600 frames are stepped, so a level that never reaches play ends in the exception
        // below instead of hanging the benchmark.
        for (int i = 0; i < 600 && game::Stage::Instance->State() != game::StageState::Game; ++i)
            runtime_.Step();
        if (game::Stage::Instance->State() != game::StageState::Game)
            throw std::runtime_error("the level did not start");

        engine::Scene& scene = runtime_.GetScene();
        // Destroyed at once rather than at a later frame, so the object is already gone when the
        // bridges are connected and stepped.
        scene.DestroyImmediate(&scene.FindComponent<game::Common>()->Owner());
        auto* loader = scene.FindComponent<game::LevelLoader>();
        const game::LevelSolver::Solution solution = game::LevelSolver::Solve(loader->Model());
        const std::vector<int> order = solution.Order();
        const game::PinList& pins = *loader->CreatedPins;
        // The order holds positions in CreatedPins, so 2, 0, 1 makes bridges 2-0 and 0-1. Writing
        // i + 1 < size avoids the unsigned wrap that size - 1 would give for an empty order.
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            game::BridgeConnector::Instance->ConnectPinsWithBridge(
                pins[static_cast<std::size_t>(order[i])].Get(),
                pins[static_cast<std::size_t>(order[i + 1])].Get(), 0.5f);
        pins_ = static_cast<int>(pins.size());
        bridges_ = static_cast<int>(order.size()) - 1;
        runtime_.Step(120);
    }
    ~LargestLevelScene() {
        engine::SceneRegistry::Clear();
        engine::DataFolder::Set({});
        std::error_code ec;
        // The error code form reports a failed removal instead of throwing, which in a destructor
        // would end the program.
        std::filesystem::remove_all(folder_, ec);
    }

    engine::Runtime& Runtime() { return runtime_; }
    int Pins() const { return pins_; }
    int Bridges() const { return bridges_; }
    std::string LevelName() const { return game::LevelNameHelper::GetLevelFileName(levelNum_); }

private:
    std::filesystem::path folder_;
    // Built before the constructor's body runs, so before the data folder and content root are
    // set; the scene is loaded only after both.
    engine::Runtime runtime_;
    int levelNum_ = 0;
    int pins_ = 0;
    int bridges_ = 0;
};

} // namespace bench

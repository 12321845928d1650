// Cost of a frame of the game scene with the largest shipped level in play and a bridge along
// every step of a winning order standing: pins, ropes and planks, the hero, the interface.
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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {

// The level number whose file has the most pins.
int LargestLevel() {
    int best = 0;
    std::size_t most = 0;
    for (int n = 0;
         n < game::LevelNameHelper::_tutorialLevelsNum + game::LevelNameHelper::_levelsNum; ++n) {
        const auto model = game::SaveHelper::LoadObject<game::LevelModel>(
            game::LevelNameHelper::GetLevelFileName(n));
        if (model.Pins.size() > most) {
            most = model.Pins.size();
            best = n;
        }
    }
    return best;
}

void BM_LargestLevelWithItsBridges(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / "pb-game-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::DataFolder::Set(folder);
    engine::KeyValueStore::OpenGlobal(folder);
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    engine::Random::Seed(1);
    const int levelNum = LargestLevel();
    game::LevelNameHelper::SaveLevelNum(levelNum);

    engine::Runtime runtime;
    game::RegisterGameScenes();
    runtime.LoadScene("Game");
    runtime.Step();
    game::GameController::Instance->SetState(game::GameState::Stage);
    for (int i = 0; i < 600 && game::Stage::Instance->State() != game::StageState::Game; ++i)
        runtime.Step();
    if (game::Stage::Instance->State() != game::StageState::Game)
        throw std::runtime_error("the level did not start");

    // The bridges stand; nobody runs over them.
    engine::Scene& scene = runtime.GetScene();
    scene.DestroyImmediate(&scene.FindComponent<game::Common>()->Owner());
    auto* loader = scene.FindComponent<game::LevelLoader>();
    const game::LevelSolver::Solution solution = game::LevelSolver::Solve(loader->Model());
    const std::vector<int> order = solution.Order();
    const game::PinList& pins = *loader->CreatedPins;
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        game::BridgeConnector::Instance->ConnectPinsWithBridge(
            pins[static_cast<std::size_t>(order[i])].Get(),
            pins[static_cast<std::size_t>(order[i + 1])].Get(), 0.5f);
    runtime.Step(120);
    for (auto _ : state)
        runtime.Step();
    state.counters["pins"] = static_cast<double>(pins.size());
    state.counters["bridges"] = static_cast<double>(order.size() - 1);
    state.SetLabel(game::LevelNameHelper::GetLevelFileName(levelNum));
    engine::SceneRegistry::Clear();
    engine::DataFolder::Set({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargestLevelWithItsBridges)->Unit(benchmark::kMicrosecond);

} // namespace

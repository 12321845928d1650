// Cost of an idle frame of the game scene: the menu shown, nothing pressed, the pointer still.
// What is left is the engine's own bookkeeping (hooks, the pointer dispatch, the systems) and
// the few components that move by themselves.
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/scene/GameScenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_IdleGameFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / "pb-idle-frame-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::DataFolder::Set(folder);
    engine::KeyValueStore::OpenGlobal(folder);
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    engine::Random::Seed(1);
    game::RegisterGameScenes();
    {
        engine::Runtime runtime;
        runtime.LoadScene("Game");
        runtime.Step(120); // past the first frames: music loaded, the menu framed
        const std::uint64_t testsBefore = runtime.GetInterface().HitTests();
        for (auto _ : state)
            runtime.Step();
        state.counters["hitTests"] =
            static_cast<double>(runtime.GetInterface().HitTests() - testsBefore);
        state.counters["objects"] = static_cast<double>(runtime.GetScene().ObjectCount());
    }
    engine::SceneRegistry::Clear();
    engine::DataFolder::Set({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_IdleGameFrame);

} // namespace

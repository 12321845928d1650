// Cost of the level pipeline's pieces that run when a level starts: reading a level file,
// rescoring it from a seed, and checking a level with the solver (the levels tool).
#include "engine/event/Event.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/BalanceSystem.h"
#include "game/level/LevelSolver.h"
#include "game/level/SaveHelper.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string StageText(const char* name) {
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    return *engine::Resources::LoadText(std::string("Stages/") + name);
}

void BM_ParseLevel(benchmark::State& state) {
    const std::string text = StageText("Stage11");
    for (auto _ : state)
        benchmark::DoNotOptimize(game::SaveHelper::ParseLevel(text, "Stage11"));
}
BENCHMARK(BM_ParseLevel);

void BM_RebalanceLevel(benchmark::State& state) {
    const game::LevelModel model = game::SaveHelper::ParseLevel(StageText("Stage11"), "Stage11");
    int seed = 0;
    for (auto _ : state) {
        game::LevelModel copy = model;
        game::BalanceSystem().RebalanceModel(copy, 50, 100, seed++ % 10001);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_RebalanceLevel);

void BM_SolveLevel(benchmark::State& state) {
    const game::LevelModel model = game::SaveHelper::ParseLevel(StageText("Stage11"), "Stage11");
    for (auto _ : state)
        benchmark::DoNotOptimize(game::LevelSolver::Solve(model));
}
BENCHMARK(BM_SolveLevel);

struct Handler {
    int sum = 0;
    void On(int v) { sum += v; }
};

// A raise with as many handlers as the busiest game event has.
void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> event;
    Handler handlers[5];
    for (Handler& h : handlers)
        event.Subscribe(&h, &Handler::On);
    for (auto _ : state)
        event.Raise(1);
    benchmark::DoNotOptimize(handlers[0].sum);
}
BENCHMARK(BM_EventRaise);

} // namespace

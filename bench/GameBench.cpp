// Cost of a frame of the game scene with the largest shipped level in play and a bridge along
// every step of a winning order standing: pins, ropes and planks, the hero, the interface.
#include "bench/LargestLevel.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LargestLevelWithItsBridges(benchmark::State& state) {
    bench::LargestLevelScene level;
    for (auto _ : state)
        level.Runtime().Step();
    state.counters["pins"] = level.Pins();
    state.counters["bridges"] = level.Bridges();
    state.SetLabel(level.LevelName());
}
BENCHMARK(BM_LargestLevelWithItsBridges)->Unit(benchmark::kMicrosecond);

} // namespace

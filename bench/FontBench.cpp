// What a font costs at start: the kept atlas read and checked, or the built-in font made when
// the atlas cannot be used.
#include "engine/font/GlyphAtlas.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_LoadKeptAtlas(benchmark::State& state) {
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    for (auto _ : state) {
        std::string error;
        auto atlas = engine::GlyphAtlas::Load("Fonts/Text", error);
        if (!atlas)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(atlas.get());
    }
}
BENCHMARK(BM_LoadKeptAtlas)->Unit(benchmark::kMillisecond);

void BM_MakeBuiltInFont(benchmark::State& state) {
    for (auto _ : state) {
        auto atlas = engine::GlyphAtlas::MakeBuiltIn();
        benchmark::DoNotOptimize(atlas.get());
    }
}
BENCHMARK(BM_MakeBuiltInFont)->Unit(benchmark::kMillisecond);

} // namespace

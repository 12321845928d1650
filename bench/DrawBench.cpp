// What a frame of the largest level with its bridges asks of the renderer before any graphics
// call: gathering the solids, shadows, labels and interface quads from the scene.
#include "bench/LargestLevel.h"
#include "engine/camera/Camera.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/InterfaceGather.h"
#include "engine/draw/WorldGather.h"
#include "engine/font/GlyphAtlas.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

void BM_GatherLargestLevel(benchmark::State& state) {
    bench::LargestLevelScene level;
    std::string error;
    const auto atlas = engine::GlyphAtlas::Load("Fonts/Text", error);
    engine::DrawList list;
    engine::Scene& scene = level.Runtime().GetScene();
    for (auto _ : state) {
        list.Clear();
        engine::GatherWorld(scene, engine::Camera::Main(), atlas.get(), list);
        engine::GatherInterface(scene, atlas.get(), nullptr, list);
        benchmark::DoNotOptimize(list.meshes[0].data());
    }
    int quads = 0;
    for (int i = 0; i < list.layerCount; ++i)
        quads += list.layers[static_cast<std::size_t>(i)].sprites.QuadCount();
    state.counters["instances"] = list.MeshInstanceCount();
    // By shape, since a software renderer pays for every instance's vertices.
    constexpr const char* kShapes[] = {"cubes", "spheres", "cylinders",      "capsules",
                                       "cones", "quads",   "facetedSpheres", "discs"};
    for (std::size_t shape = 0; shape < std::size(kShapes); ++shape)
        state.counters[kShapes[shape]] = static_cast<double>(list.meshes[shape].size());
    state.counters["labelQuads"] = list.labels.QuadCount();
    state.counters["uiQuads"] = quads;
    state.SetLabel(level.LevelName());
}
BENCHMARK(BM_GatherLargestLevel)->Unit(benchmark::kMicrosecond);

} // namespace

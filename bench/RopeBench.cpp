// Cost of one bridge's rope step: a 40-segment rope simulated for a 1/60 s frame and its
// chain of links placed, with the length steady or changing every frame; and the same at 144 Hz,
// where most frames run one substep and the links are placed between substeps. Then the rope
// alone at rest, from the lengths of shipped bridges to ropes four times the longest.
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSystem.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

struct BridgeBench {
    engine::Runtime runtime;
    engine::RopeSystem ropes;
    engine::Rope* rope = nullptr;
    engine::RopeCursor* cursor = nullptr;
    engine::RopeChain* chain = nullptr;

    explicit BridgeBench(std::int64_t frameNs = engine::Runtime::kDefaultStepNs)
        : runtime(frameNs) {
        engine::Scene& scene = runtime.GetScene();
        engine::Transform& start = scene.CreateObject("Start")->GetTransform();
        engine::Transform& end = scene.CreateObject("End")->GetTransform();
        start.SetPosition({0, 5, 0});
        end.SetPosition({9, 5, 0});
        engine::SceneObject* bridge = scene.CreateObject("Bridge");
        bridge->SetActive(false);
        rope = bridge->AddComponent<engine::Rope>();
        rope->startAnchor = &start;
        rope->endAnchor = &end;
        rope->segmentLength = 0.25f;
        rope->maxSegments = 40;
        rope->SetRestLength(10.0f);
        cursor = bridge->AddComponent<engine::RopeCursor>();
        chain = bridge->AddComponent<engine::RopeChain>();
        chain->linkTemplate = std::make_shared<engine::Template>("Link", nullptr);
        bridge->SetActive(true);
        runtime.Step(); // the clock now holds one frame's time
    }
};

void BM_RopeStep(benchmark::State& state) {
    BridgeBench bench;
    for (auto _ : state)
        bench.ropes.Step(bench.runtime.GetScene(), bench.runtime.GetClock());
    benchmark::DoNotOptimize(bench.rope->Particle(20));
    state.counters["links"] = bench.chain->ActiveLinkCount();
}
BENCHMARK(BM_RopeStep);

void BM_RopeStepAt144Hz(benchmark::State& state) {
    BridgeBench bench(engine::Clock::kNsPerSecond / 144);
    for (auto _ : state)
        bench.ropes.Step(bench.runtime.GetScene(), bench.runtime.GetClock());
    benchmark::DoNotOptimize(bench.rope->ShownParticle(20));
    state.counters["links"] = bench.chain->ActiveLinkCount();
}
BENCHMARK(BM_RopeStepAt144Hz);

// The length swings between 36 and 40 segments, so links are shown and hidden too.
void BM_RopeStepWithLengthChange(benchmark::State& state) {
    BridgeBench bench;
    int frame = 0;
    for (auto _ : state) {
        bench.cursor->SetLength(9.0f + static_cast<float>(frame++ % 5) * 0.25f);
        bench.ropes.Step(bench.runtime.GetScene(), bench.runtime.GetClock());
    }
    benchmark::DoNotOptimize(bench.rope->Particle(20));
}
BENCHMARK(BM_RopeStepWithLengthChange);

// A rope of n segments of 0.25 between two fixed ends, 1.08 times as long as the gap, with the
// game's damping, left 10 s to settle (the longest fall into their sag for seconds); the time
// is one 1/60 s frame (two substeps) of the settled rope, and `stretch_%` is (sum of segment
// lengths - rest length) / rest length then.
void BM_RopeAtRest(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    const float rest = 0.25f * static_cast<float>(segments);
    engine::Runtime runtime;
    engine::Scene& scene = runtime.GetScene();
    engine::Transform& start = scene.CreateObject("Start")->GetTransform();
    engine::Transform& end = scene.CreateObject("End")->GetTransform();
    start.SetPosition({0, 5, 0});
    end.SetPosition({rest / 1.08f, 5, 0});
    engine::SceneObject* object = scene.CreateObject("Rope");
    object->SetActive(false);
    auto* rope = object->AddComponent<engine::Rope>();
    rope->startAnchor = &start;
    rope->endAnchor = &end;
    rope->segmentLength = 0.25f;
    rope->maxSegments = segments;
    rope->damping = 0.99f;
    rope->SetRestLength(rest);
    object->SetActive(true);
    constexpr float kFrame = 1.0f / 60.0f;
    for (int frame = 0; frame < 600; ++frame)
        rope->Simulate(kFrame);
    double along = 0;
    for (int i = 0; i < segments; ++i)
        along += engine::Vec3::Distance(rope->Particle(i), rope->Particle(i + 1));
    state.counters["stretch_%"] = (along - rest) / rest * 100.0;
    for (auto _ : state)
        rope->Simulate(kFrame);
    benchmark::DoNotOptimize(rope->Particle(1));
}
BENCHMARK(BM_RopeAtRest)->Arg(25)->Arg(40)->Arg(65)->Arg(200)->Arg(400);

} // namespace

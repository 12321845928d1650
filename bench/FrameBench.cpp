// Cost of one engine frame: per-frame hooks over many components, tweens in flight, and
// routine waits, on the headless fixed-step clock.
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

// Shifts its object 0.001 along x each frame, so every hook call does a small real transform
// write.
class Spinner : public engine::Component {
protected:
    void OnFrame() override {
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + engine::Vec3(0.001f, 0, 0));
    }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    auto& scene = runtime.GetScene();
    for (int i = 0; i < state.range(0); ++i)
        scene.CreateObject("o")->AddComponent<Spinner>();
    // One untimed frame first, so work done only on the first frame stays out of the measured
    // loop.
    runtime.Step();
    for (auto _ : state)
        runtime.Step();
    // One item is one component for one frame: 1000 components over 50 iterations count as 50000,
    // which keeps the three sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithTweens(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    auto& scene = runtime.GetScene();
    std::vector<engine::Transform*> targets;
    for (int i = 0; i < state.range(0); ++i)
        targets.push_back(&scene.CreateObject("o")->GetTransform());
    for (auto _ : state) {
        state.PauseTiming();
        // A new batch starts only once no tween is left, so they never pile up beyond one per
        // target; the timer is paused meanwhile, leaving just the step measured.
        if (runtime.GetTweens().ActiveCount() == 0)
            for (auto* t : targets)
                engine::tweens::Move(*t, {10, 0, 0}, 1.0f);
        state.ResumeTiming();
        runtime.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000);

} // namespace

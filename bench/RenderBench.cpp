// The renderer on a frame of the largest level with its bridges standing, drawn offscreen at
// 540 x 960: the CPU time of gathering and submitting (the draw calls queued, not waited for),
// and the whole frame until the device has finished it (with Mesa's software renderer, the
// cost of the pixels too), with the 3D scene at full resolution and at the shares of it the
// window steps down to when frames run long (the argument, in percent). Needs a display: run it
// under xvfb-run.
#include "bench/LargestLevel.h"
#include "engine/core/Screen.h"
#include "engine/gl/GlRenderer.h"
#include "engine/window/GlfwWindow.h"
#include "engine/window/OffscreenTarget.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Device {
    std::unique_ptr<engine::GlfwWindow> window;
    std::unique_ptr<engine::OffscreenTarget> target;
    std::unique_ptr<engine::GlRenderer> renderer;

    explicit Device(benchmark::State& state) {
        std::string error;
        engine::WindowSettings settings;
        settings.visible = false;
        settings.drivesScreen = false;
        window = engine::GlfwWindow::Open(settings, error);
        if (window)
            target = engine::OffscreenTarget::Create(kWidth, kHeight, 0, error);
        if (target)
            renderer = engine::GlRenderer::Create(error);
        if (!renderer) {
            state.SkipWithError(("no GL device: " + error).c_str());
            return;
        }
        engine::Screen::SetSize(kWidth, kHeight);
        target->Bind();
        state.SetLabel(window->GlRenderer());
    }
};

template <bool kWaitForDevice> void RenderLargestLevel(benchmark::State& state) {
    Device device(state);
    if (!device.renderer)
        return;
    bench::LargestLevelScene level;
    engine::Scene& scene = level.Runtime().GetScene();
    const engine::Clock& clock = level.Runtime().GetClock();
    device.renderer->SetSceneScale(static_cast<double>(state.range(0)) / 100);
    for (auto _ : state) {
        device.renderer->Step(scene, clock);
        if (kWaitForDevice) {
            glFinish();
        } else {
            state.PauseTiming();
            glFinish(); // so queued frames do not pile up into the next measurement
            state.ResumeTiming();
        }
    }
    const engine::RenderStats& stats = device.renderer->Stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["uiQuads"] = stats.interfaceQuads;
}

void BM_RenderSubmission(benchmark::State& state) {
    RenderLargestLevel<false>(state);
}
void BM_RenderWholeFrame(benchmark::State& state) {
    RenderLargestLevel<true>(state);
}
BENCHMARK(BM_RenderSubmission)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RenderWholeFrame)
    ->Arg(100)
    ->Arg(85)
    ->Arg(72)
    ->Arg(52)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// Cost of a play frame with a level's worth of bridges standing: every rope is simulated and
// its planks placed each frame, and the connector checks the pointer.
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/bridge/BridgeConnector.h"
#include "game/level/PinPoint.h"
#include "game/scene/WireTemplate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_FrameWithBridges(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    engine::Scene& scene = runtime.GetScene();
    scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::SceneObject* resp = scene.CreateObject("WireRespPoint");
    resp->GetTransform().SetPosition({0, 0.3f, 0});
    engine::SceneObject* holder = scene.CreateObject("BridgeConnector");
    holder->SetActive(false);
    auto* connector = holder->AddComponent<game::BridgeConnector>();
    connector->_wirePrefab = game::scene::WireTemplate();
    connector->_wireRespPoint = &resp->GetTransform();
    holder->SetActive(true);

    // A row of pins two to four units apart, each bridged to the next.
    const int bridges = static_cast<int>(state.range(0));
    std::vector<game::PinPoint*> pins;
    for (int i = 0; i <= bridges; ++i) {
        auto* pin = scene.CreateObject("Pin")->AddComponent<game::PinPoint>();
        pin->GetTransform().SetPosition(
            {static_cast<float>(i % 4) * 2.5f, 0, static_cast<float>(i) * 2.0f});
        pins.push_back(pin);
    }
    for (int i = 0; i < bridges; ++i)
        connector->ConnectPinsWithBridge(pins[static_cast<std::size_t>(i)],
                                         pins[static_cast<std::size_t>(i) + 1], 0.1f);
    runtime.Step(60);
    for (auto _ : state)
        runtime.Step();
    state.counters["bridges"] = static_cast<double>(bridges);
}
BENCHMARK(BM_FrameWithBridges)->Arg(1)->Arg(13);

} // namespace

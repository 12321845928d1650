#include "engine/runtime/Runtime.h"

#include "engine/async/Task.h"
#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"
#include "engine/runtime/SceneRegistry.h"

#include <algorithm>

namespace engine {

namespace {
Runtime* g_current = nullptr;
} // namespace

Runtime* Runtime::Current() {
    return g_current;
}

Runtime::Runtime(std::int64_t fixedStepNs)
    : fixedStepNs_(fixedStepNs > 0 ? fixedStepNs : kDefaultStepNs), scheduler_(clock_),
      scene_(clock_) {
    g_current = this;
    Input::SetCurrent(&input_);
    Scheduler::SetCurrent(&scheduler_);
    TweenManager::SetCurrent(&tweens_);
    Scene::SetCurrent(&scene_);
    AddSystem(Phase::Interface, &interface_);
    AddSystem(Phase::Physics, &ropes_);
    AddSystem(Phase::Physics, &rigidBodies_);
    AddSystem(Phase::Render, &audio_);
}

Runtime::~Runtime() {
    shuttingDown_ = true;
    scene_.Clear(false);
    scene_.RunDestructions();
    tweens_.KillAll();
    DestroySuspendedTasks();
    if (g_current == this) {
        g_current = nullptr;
        Input::SetCurrent(nullptr);
        TweenManager::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }
    // The scheduler clears itself as current when it is destroyed.
}

void Runtime::Frame(std::int64_t realDeltaNs) {
    inFrame_ = true;
    clock_.Advance(realDeltaNs);
    input_.Sample();
    StepSystems(interfaceSystems_);
    scene_.RunFirstActive();
    scene_.RunFrame();
    tweens_.Update(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
    scheduler_.Update();
    scene_.RunAfterFrame();
    StepSystems(physics_);
    scene_.RunDraw();
    StepSystems(render_);
    scene_.RunDestructions();
    inFrame_ = false;
    RunPendingLoads();
}

void Runtime::StepSystems(const std::vector<FrameSystem*>& systems) {
    // A system may remove another (or itself) while the phase runs; a removed one is skipped.
    // The copy reuses its storage, so a frame allocates nothing here.
    stepping_.assign(systems.begin(), systems.end());
    for (FrameSystem* s : stepping_)
        if (std::find(systems.begin(), systems.end(), s) != systems.end())
            s->Step(scene_, clock_);
}

void Runtime::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame(fixedStepNs_);
}

void Runtime::AddSystem(Phase phase, FrameSystem* system) {
    switch (phase) {
    case Phase::Interface:
        interfaceSystems_.push_back(system);
        break;
    case Phase::Physics:
        physics_.push_back(system);
        break;
    case Phase::Render:
        render_.push_back(system);
        break;
    }
}

void Runtime::RemoveSystem(FrameSystem* system) {
    std::erase(interfaceSystems_, system);
    std::erase(physics_, system);
    std::erase(render_, system);
}

void Runtime::LoadScene(std::string_view name) {
    if (shuttingDown_)
        return;
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
    // Inside a frame, or asked for by a hook of a load under way, it waits for that to end.
    if (!inFrame_ && !loading_)
        RunPendingLoads();
}

void Runtime::RunPendingLoads() {
    // A scene whose hooks ask for another load gets it right after; a cycle of loads stops.
    for (int loads = 0; hasPendingScene_; ++loads) {
        if (loads == 8) {
            Log::Error("Scene loads keep asking for more loads; stopped at \"" + sceneName_ + "\"");
            hasPendingScene_ = false;
            return;
        }
        hasPendingScene_ = false;
        DoLoadScene(std::string(pendingScene_));
    }
}

void Runtime::DoLoadScene(const std::string& name) {
    const SceneRegistry::Builder* build = SceneRegistry::Find(name);
    if (!build) {
        Log::Error("Scene not registered: \"" + name + "\"");
        return;
    }
    loading_ = true;
    scene_.Clear(true);
    scene_.RunDestructions();
    sceneName_ = name;
    RunGuarded("Scene build", [&] { (*build)(scene_); });
    loading_ = false;
    Log::Info("Scene loaded: " + name);
}

} // namespace engine

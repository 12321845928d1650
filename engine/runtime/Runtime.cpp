#include "engine/runtime/Runtime.h"

#include "engine/async/Task.h"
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
}

Runtime::~Runtime() {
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
    scene_.RunFirstActive();
    scene_.RunFrame();
    tweens_.Update(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
    scheduler_.Update();
    scene_.RunAfterFrame();
    for (FrameSystem* s : std::vector<FrameSystem*>(physics_))
        s->Step(scene_, clock_);
    scene_.RunDraw();
    for (FrameSystem* s : std::vector<FrameSystem*>(render_))
        s->Step(scene_, clock_);
    scene_.RunDestructions();
    inFrame_ = false;
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        DoLoadScene(pendingScene_);
    }
}

void Runtime::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame(fixedStepNs_);
}

void Runtime::AddSystem(Phase phase, FrameSystem* system) {
    (phase == Phase::Physics ? physics_ : render_).push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
    std::erase(physics_, system);
    std::erase(render_, system);
}

void Runtime::LoadScene(std::string_view name) {
    if (!inFrame_) {
        DoLoadScene(std::string(name));
        return;
    }
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

void Runtime::DoLoadScene(const std::string& name) {
    const SceneRegistry::Builder* build = SceneRegistry::Find(name);
    if (!build) {
        Log::Error("Scene not registered: \"" + name + "\"");
        return;
    }
    scene_.Clear(true);
    scene_.RunDestructions();
    sceneName_ = name;
    (*build)(scene_);
    Log::Info("Scene loaded: " + name);
}

} // namespace engine

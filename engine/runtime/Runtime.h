#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/rope/RopeSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/InterfaceInput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Owns the clock, input, scheduler, tweens and the scene, and runs frames in this order:
//   1 input sampled              (Input::Sample), then interface pointer dispatch
//   2 first-active hooks         (Scene::RunFirstActive)
//   3 per-frame updates          (Scene::RunFrame, in creation order)
//   4 tweens advance             (TweenManager::Update, by the game's delta time)
//   5 routines and waits resume  (Scheduler::Update)
//   6 after-frame updates        (Scene::RunAfterFrame)
//   7 rope and physics step      (physics systems: the rope step, then rigid bodies)
//   8 drawing pass and render    (Scene::RunDraw, then render systems: the audio step first)
//   9 deferred destructions      (Scene::RunDestructions), then a requested scene load
// Only one runtime is current at a time; it makes its parts current while it lives.
class Runtime {
public:
    static constexpr std::int64_t kDefaultStepNs = Clock::kNsPerSecond / 60;

    explicit Runtime(std::int64_t fixedStepNs = kDefaultStepNs);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    Clock& GetClock() { return clock_; }
    Input& GetInput() { return input_; }
    Scheduler& GetScheduler() { return scheduler_; }
    TweenManager& GetTweens() { return tweens_; }
    // The built-in systems: interface pointer dispatch, the rope and rigid-body steps, the audio
    // step.
    InterfaceInput& GetInterface() { return interface_; }
    RopeSystem& GetRopes() { return ropes_; }
    PhysicsSystem& GetPhysics() { return rigidBodies_; }
    AudioSystem& GetAudio() { return audio_; }
    Scene& GetScene() { return scene_; }

    // One frame that lasted `realDeltaNs`.
    void Frame(std::int64_t realDeltaNs);
    // `frames` frames of the fixed step.
    void Step(int frames = 1);
    std::int64_t FixedStepNs() const { return fixedStepNs_; }

    enum class Phase { Interface, Physics, Render };
    void AddSystem(Phase phase, FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // Builds the scene registered under `name` in place of the current one; objects marked to
    // survive reloads stay. Asked for during a frame, it happens at the end of that frame.
    // An unknown name is logged and changes nothing.
    void LoadScene(std::string_view name);
    void ReloadScene() { LoadScene(sceneName_); }
    const std::string& ActiveSceneName() const { return sceneName_; }

private:
    void DoLoadScene(const std::string& name);
    void RunPendingLoads();
    void StepSystems(const std::vector<FrameSystem*>& systems);

    std::int64_t fixedStepNs_;
    Clock clock_;
    Input input_;
    Scheduler scheduler_;
    TweenManager tweens_;
    InterfaceInput interface_;
    RopeSystem ropes_;
    PhysicsSystem rigidBodies_;
    AudioSystem audio_;
    Scene scene_; // last: destroyed first, while the parts its hooks use still exist
    std::vector<FrameSystem*> interfaceSystems_, physics_, render_;
    std::vector<FrameSystem*> stepping_; // the phase being stepped, reused every frame
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool inFrame_ = false;
    bool loading_ = false;
    bool shuttingDown_ = false;
};

} // namespace engine

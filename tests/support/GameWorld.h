#pragma once

#include "engine/core/SceneObject.h"
#include "engine/random/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "game/scene/SceneBuild.h"
#include "game/sound/SoundManager.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace engine::testing {

// A runtime over a fresh data folder (saved values and logs start empty), a fixed random
// sequence, a captured log and a sound service not yet set up (the one of an earlier world
// went with its runtime). Objects made with Make get their designer values before their
// components first run, as template copies do.
class GameWorld {
public:
    GameWorld() {
        DataFolder::Set(folder_.path());
        KeyValueStore::OpenGlobal(folder_.path());
        Random::Seed(12345);
        game::SoundManager::ResetForTests();
    }
    ~GameWorld() { DataFolder::Set({}); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    Runtime& runtime() { return runtime_; }
    Scene& scene() { return runtime_.GetScene(); }
    LogCapture& log() { return log_; }
    const TempFolder& folder() const { return folder_; }

    // A new active object carrying T; `configure(T&)` runs before T's first hook.
    template <class T, class F> T* Make(std::string name, F&& configure) {
        return game::scene::Build<T>(scene(), std::move(name), nullptr, std::forward<F>(configure));
    }
    template <class T> T* Make(std::string name) {
        return Make<T>(std::move(name), [](T&) {});
    }

    void Step(int frames = 1) { runtime_.Step(frames); }
    // The fewest whole frames of the fixed step covering `seconds`. Counted in whole
    // nanoseconds: the step (1/60 s) is not exact, so a ratio of seconds would fall short.
    void StepSeconds(double seconds) {
        const std::int64_t ns = std::llround(seconds * 1e9);
        const std::int64_t step = runtime_.FixedStepNs();
        Step(static_cast<int>((ns + step - 1) / step));
    }

private:
    TempFolder folder_;
    LogCapture log_;
    Runtime runtime_; // last: torn down first, while the folder still exists
};

} // namespace engine::testing

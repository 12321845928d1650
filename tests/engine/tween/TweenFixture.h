#pragma once

#include "engine/core/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

// A scene and a tween manager of their own, driven frame by frame with a fixed step that
// floats represent exactly.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    TweenFixture() {
        Scene::SetCurrent(&scene);
        TweenManager::SetCurrent(&tweens);
    }
    ~TweenFixture() override {
        TweenManager::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(static_cast<std::int64_t>(kStep * Clock::kNsPerSecond));
            ++frame;
            tweens.Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
        }
    }

    // Callbacks writing "<name>:<event>" to the journal.
    void Record(Tween& t, const std::string& name) {
        t.OnStart([this, name] { journal.push_back(name + ":start"); })
            .OnUpdate([this, name] { journal.push_back(name + ":update"); })
            .OnComplete([this, name] { journal.push_back(name + ":complete"); })
            .OnKill([this, name] { journal.push_back(name + ":kill"); });
    }

    Transform& NewNode(const std::string& name = "node") {
        return scene.CreateObject(name)->GetTransform();
    }

    Clock clock;
    Scene scene{clock};
    TweenManager tweens;
    int frame = 0;
    std::vector<std::string> journal;
    // Last, so it covers the test itself and not the building or teardown of the members above.
    LogCapture log;

    // What went wrong so far: errors and exceptions, in the order logged.
    std::vector<std::string> Errors() const { return log.Of({LogType::Error, LogType::Exception}); }
};

} // namespace engine::testing

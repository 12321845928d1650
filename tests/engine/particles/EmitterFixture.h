#pragma once

#include "engine/core/Scene.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/random/Random.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::testing {

// An emitter on an object at (1, 2, 3), set up before it wakes, run by a runtime whose step
// (1/8 s) floats hold exactly, over a fixed random sequence.
class EmitterFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;
    static constexpr Vec3 kOrigin{1, 2, 3};

    EmitterFixture() { Random::Seed(7); }

    ParticleEmitter& MakeEmitter(const std::function<void(ParticleEmitter&)>& configure = {}) {
        SceneObject* object = scene.CreateObject("Sparks");
        object->SetActive(false);
        object->GetTransform().SetPosition(kOrigin);
        ParticleEmitter* emitter = object->AddComponent<ParticleEmitter>();
        if (configure)
            configure(*emitter);
        object->SetActive(true);
        runtime.Step(); // its first frame: nothing emitted yet
        return *emitter;
    }

    Runtime runtime{Clock::kNsPerSecond / 8};
    Scene& scene = runtime.GetScene();
    LogCapture log;
};

} // namespace engine::testing

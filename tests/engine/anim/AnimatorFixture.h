#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::testing {

// A figure "Dummy" with a child "A" and a grandchild "A/B" and an animator on the root, run by
// a runtime whose step (1/8 s) floats hold exactly.
class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;

    AnimatorFixture() {
        root = scene.CreateObject("Dummy");
        a = &scene.CreateObject("A", &root->GetTransform())->GetTransform();
        b = &scene.CreateObject("B", a)->GetTransform();
        animator = root->AddComponent<Animator>();
    }

    // Over `length` seconds A slides along x from 0 to 10 and B turns about y from 0 to 90.
    static std::shared_ptr<AnimationClip> Slide(float length = 1, bool loop = false) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Slide";
        clip->length = length;
        clip->loop = loop;
        clip->tracks = {
            {"A", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}, {length, {10, 0, 0}}}},
            {"A/B", AnimatedProperty::LocalEuler, {{0, {0, 0, 0}}, {length, {0, 90, 0}}}},
        };
        return clip;
    }

    float AX() const { return a->LocalPosition().x; }

    Runtime runtime{Clock::kNsPerSecond / 8};
    Scene& scene = runtime.GetScene();
    SceneObject* root = nullptr;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Animator* animator = nullptr;
    LogCapture log;
};

} // namespace engine::testing

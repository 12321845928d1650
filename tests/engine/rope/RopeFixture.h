/*
 * Gives rope tests a running engine and a short way to build a rope with its anchors, cursor and
 * optional chain. MakeBridge creates the markers, fills in the components while their object is
 * inactive, and activates it last, so that start-up code sees the finished settings. Tests then
 * change the rope through the returned pointers and call runtime.Step to move everything on.
 */
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/rope/RopeCursor.h"
#include "engine/rope/RopeSystem.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace engine::testing {

// A runtime with a rope step, and bridges built the way a template builds them: everything
// set on an inactive object, which then becomes active.
class RopeFixture : public ::testing::Test {
protected:
    // Plain pointers into the scene, which owns the objects; they dangle once the object or
    // component is destroyed. chain stays null when Options::chain is false, while end is set even
    // for a free end.
    struct Bridge {
        SceneObject* object = nullptr;
        Transform* start = nullptr;
        Transform* end = nullptr;
        Rope* rope = nullptr;
        RopeCursor* cursor = nullptr;
        RopeChain* chain = nullptr;
    };

    // Tests fill this with designated initializers, which must follow declaration order, so
    // reordering the fields breaks them. The defaults allow 40 * 0.25 = 10 units of rope.
    struct Options {
        float segmentLength = 0.25f;
        int maxSegments = 40;
        bool chain = true;
        bool pinEnd = true; // false: the end anchor exists but the rope leaves that end free
        Transform* floor = nullptr;     // the chain's
        Transform* ropeFloor = nullptr; // the rope's own
        Vec3 linkHalfExtents{};
        bool faceFirstChild = false;
    };

    // Made without a parent, so moving or turning a bridge object does not carry its anchors or
    // floor along.
    Transform& Marker(const std::string& name, Vec3 position) {
        Transform& t = scene.CreateObject(name)->GetTransform();
        t.SetPosition(position);
        return t;
    }

    Bridge MakeBridge(Vec3 from, Vec3 to, float restLength, Options options) {
        Bridge b;
        b.start = &Marker("Start", from);
        b.end = &Marker("End", to);
        b.object = scene.CreateObject("Bridge");
        b.object->SetActive(false);
        b.rope = b.object->AddComponent<Rope>();
        b.rope->startAnchor = b.start;
        if (options.pinEnd)
            b.rope->endAnchor = b.end;
        b.rope->segmentLength = options.segmentLength;
        b.rope->maxSegments = options.maxSegments;
        b.rope->floor = options.ropeFloor;
        b.rope->SetRestLength(restLength);
        b.cursor = b.object->AddComponent<RopeCursor>();
        if (options.chain) {
            b.chain = b.object->AddComponent<RopeChain>();
            b.chain->linkTemplate = linkTemplate;
            b.chain->floor = options.floor;
            b.chain->linkHalfExtents = options.linkHalfExtents;
            b.chain->faceFirstChild = options.faceFirstChild;
        }
        b.object->SetActive(true);
        return b;
    }
    // An overload instead of a default argument: Options{} needs its member initializers, which
    // cannot be used there until the enclosing class is complete.
    Bridge MakeBridge(Vec3 from, Vec3 to, float restLength) {
        return MakeBridge(from, to, restLength, Options{});
    }

    static bool Finite(Vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    static bool AllFinite(const Rope& rope) {
        for (int i = 0; i < rope.ParticleCount(); ++i)
            if (!Finite(rope.Particle(i)))
                return false;
        return true;
    }
    // The largest distance any particle moves in one more frame.
    float MotionInOneFrame(const Rope& rope) {
        // The positions are copied before the step and compared by index, so the particle count
        // must not change during that frame. The call itself advances the runtime.
        std::vector<Vec3> before;
        for (int i = 0; i < rope.ParticleCount(); ++i)
            before.push_back(rope.Particle(i));
        runtime.Step();
        float most = 0;
        for (int i = 0; i < rope.ParticleCount(); ++i)
            most = std::max(most,
                            Vec3::Distance(before[static_cast<std::size_t>(i)], rope.Particle(i)));
        return most;
    }

    // runtime must stay declared before ropes and scene: members are initialized in declaration
    // order, and both references are taken from it.
    Runtime runtime;
    RopeSystem& ropes = runtime.GetRopes();
    Scene& scene = runtime.GetScene();
    std::shared_ptr<Template> linkTemplate = std::make_shared<Template>("Link", nullptr);
    LogCapture log; // the test body only
};

} // namespace engine::testing

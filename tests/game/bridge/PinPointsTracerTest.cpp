/*
 * Checks that a screen pixel leads to the pin under it, by a ray sent from the main camera into
 * the world. The fixture sets up a camera that looks at the world origin and a tracer whose mask
 * holds the pins layer. The tests put pins at world points, project points to pixels with Pixel
 * and expect Get to return the right pin or null.
 */
#include "game/bridge/PinPointsTracer.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/level/LevelCamera.h"
#include "game/level/PinPoint.h"
#include "game/scene/PinTemplates.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class PinPointsTracerTest : public ::testing::Test {
protected:
    PinPointsTracerTest() {
        engine::SceneObject* camera = world.scene().CreateObject("Main Camera");
        // Backing 12 units off along the view direction puts the world origin in the middle of the
        // view.
        camera->GetTransform().SetPositionAndRotation(
            -(LevelCamera::Rotation() * engine::Vec3::Forward()) * 12.0f, LevelCamera::Rotation());
        camera->AddComponent<engine::Camera>();
        tracer = world.Make<PinPointsTracer>(
            "Tracer", [](PinPointsTracer& t) { t._mask = 1u << scene::kPinsLayer; });
    }
    PinPoint* Pin(engine::Vec3 at) {
        engine::SceneObject* o = scene::PinTemplate(PinType::Neutral)->Instantiate(at, {});
        return o->GetComponent<PinPoint>();
    }
    engine::Vec3 Pixel(engine::Vec3 at) const {
        engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(at);
        // The depth is dropped, so the tracer has to find the distance by its own ray.
        return {s.x, s.y, 0};
    }

    engine::testing::GameWorld world;
    PinPointsTracer* tracer = nullptr;
};

TEST_F(PinPointsTracerTest, FindsThePinUnderThePointAndNothingBeside) {
    PinPoint* near = Pin({0, 0, 0});
    PinPoint* far = Pin({0, 0, 4});
    EXPECT_EQ(tracer->Get(Pixel({0, 0.3f, 0})), near);
    EXPECT_EQ(tracer->Get(Pixel({0, 0.15f, 4})), far);
    EXPECT_EQ(tracer->Get(Pixel({2.5f, 0, 2})), nullptr);
}

TEST_F(PinPointsTracerTest, OnlyTheMaskedLayersCount) {
    Pin({0, 0, 0});
    tracer->_mask = 1u << 3;
    EXPECT_EQ(tracer->Get(Pixel({0, 0.3f, 0})), nullptr);
}

// The collider that is hit need not sit on the pin itself: the search goes up through its parents.
// Rock is on the masked layer as well, but has no PinPoint above it, so it gives null.
TEST_F(PinPointsTracerTest, APinIsFoundFromACollidingChildAndNotFromABareCollider) {
    auto solid = [&](const char* name, engine::Vec3 at, engine::Transform* parent) {
        engine::SceneObject* o = world.scene().CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        o->SetLayer(scene::kPinsLayer);
        o->AddComponent<engine::BoxCollider>();
        return o;
    };
    PinPoint* pin = world.Make<PinPoint>("Pin");
    engine::SceneObject* body = solid("Body", {0, 0, 0}, &pin->GetTransform());
    solid("Rock", {0, 0, 4}, nullptr);
    EXPECT_EQ(tracer->Get(Pixel({0, 0, 0})), pin);
    EXPECT_EQ(tracer->Get(Pixel({0, 0, 4})), nullptr);
    // A pin deeper up the ancestry counts too.
    engine::SceneObject* part = solid("Part", {0, 0, -4}, &body->GetTransform());
    EXPECT_EQ(tracer->Get(Pixel(part->GetTransform().Position())), pin);
}

TEST_F(PinPointsTracerTest, TheRayReachesAThousandUnits) {
    const engine::Transform& camera = engine::Camera::Main()->GetTransform();
    struct Case {
        float distance;
        bool found;
    };
    for (Case c : {Case{990, true}, Case{1010, false}}) {
        SCOPED_TRACE(c.distance);
        PinPoint* pin = Pin(camera.Position() + camera.Forward() * c.distance);
        EXPECT_EQ(tracer->Get(Pixel(pin->Position() + engine::Vec3{0, 0.3f, 0})) != nullptr,
                  c.found);
        // Both pins lie on the same line of sight, so the one at 990 could be hit in place of the
        // one at 1010 if it stayed.
        world.scene().DestroyImmediate(&pin->Owner());
    }
}

} // namespace
} // namespace game

#include "game/bridge/PinPointsTracer.h"

#include "engine/camera/Camera.h"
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

} // namespace
} // namespace game

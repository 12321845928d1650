/*
 * Follows a crown from its pin to the stack and checks both the flourish on the way and the state
 * it ends in. AddCrown starts the flight, stepping the world moves it on, and the template's
 * prototype gives the scale and rotation to compare with. One test lets the crown land; the other
 * calls Free half-way and watches that nothing goes on changing its scale.
 */
#include "game/presentation/CrownFlight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/capture/CrownsController.h"
#include "game/level/PinPoint.h"
#include "game/scene/CrownTemplate.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A stack two units up and a crowned pin four units ahead, its crown as the template makes it.
struct FlightWorld {
    FlightWorld() {
        crowns = world.Make<CrownsController>("Stack", [&](CrownsController& c) {
            c._container =
                &world.scene().CreateObject("Container", &c.GetTransform())->GetTransform();
            SceneObject* base = world.scene().CreateObject("Base", &c.GetTransform());
            base->GetTransform().SetLocalPosition({0, 2, 0});
            base->GetTransform().SetLocalRotation(engine::Quat::Euler(-90, 0, 0));
            c._startPoint = &base->GetTransform();
            c._crownPrefab = scene::CrownTemplate();
            // The tests time themselves by this value: at 60 frames a second 0.4 s is 24 frames,
            // and 0.2 s is the middle of the jump.
            c._jumpTime = 0.4f;
        });
        flight = world.Make<CrownFlight>("Flight");
        pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) {
            p._ifHasCrown = true;
            p._crownObject = scene::CrownTemplate()->Instantiate(&p.GetTransform());
        });
        pin->GetTransform().SetPosition({0, 0, 4});
        world.Step();
    }

    engine::testing::GameWorld world;
    CrownsController* crowns = nullptr;
    CrownFlight* flight = nullptr;
    PinPoint* pin = nullptr;
};

TEST(CrownFlightTest, ACollectedCrownTurnsAndSwellsOnItsWayAndLandsAsTheStackMakesIt) {
    FlightWorld w;
    const engine::Transform& proto = scene::CrownTemplate()->Prototype().GetTransform();
    const float own = proto.LocalScale().x;
    engine::Handle<SceneObject> crown = w.pin->_crownObject.Get();
    w.crowns->AddCrown(crown.Get(), w.pin);

    // The peaks are kept over the whole jump, since the crown must be back at its own size and
    // rotation by the end. Scale is divided by the template's, so 1.25 means a quarter larger.
    float biggest = 0, turned = 0;
    for (int frame = 0; frame < 24; ++frame) { // the jump, 0.4 s
        w.world.Step();
        const engine::Transform& t = crown->GetTransform();
        biggest = std::max(biggest, t.LocalScale().x / own);
        turned = std::max(turned, engine::Quat::Angle(t.Rotation(), proto.Rotation()));
    }
    EXPECT_GT(biggest, 1.25f);
    EXPECT_GT(turned, 60.0f);

    w.world.StepSeconds(0.4); // the homing onto the slot and the landing
    const engine::Transform& t = crown->GetTransform();
    EXPECT_EQ(t.Parent(), w.crowns->_container.Get());
    // Slot 0 is the place of the first crown, the only one added here.
    EXPECT_LT(Vec3::Distance(t.Position(), w.crowns->TargetPos(0)), 1e-4f);
    EXPECT_LT(engine::Quat::Angle(t.Rotation(), proto.Rotation()), 0.01f);
    EXPECT_EQ(t.LocalScale(), proto.LocalScale());
}

TEST(CrownFlightTest, ACrownDroppedMidFlightIsLeftAsItWas) {
    FlightWorld w;
    engine::Handle<SceneObject> crown = w.pin->_crownObject.Get();
    w.crowns->AddCrown(crown.Get(), w.pin);
    w.world.StepSeconds(0.2);
    w.crowns->Free();
    // The scale is read after Free, so whatever size the crown had by then is the reference. The
    // 0.3 s that follow outlast the 0.2 s left of the jump, so an effect still running would show.
    const Vec3 scale = crown->GetTransform().LocalScale();
    w.world.StepSeconds(0.3);
    ASSERT_TRUE(crown);
    EXPECT_EQ(crown->GetTransform().LocalScale(), scale);
}

} // namespace
} // namespace game

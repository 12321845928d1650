#include "game/presentation/DragHighlight.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/game/bridge/BridgeWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class DragHighlightTest : public ::testing::Test {
protected:
    DragHighlightTest() {
        glow = world.scene().CreateObject("Glow");
        glow->SetActive(false);
        highlight =
            world.Make<DragHighlight>("DragHighlight", [&](DragHighlight& h) { h._glow = glow; });
        hero = world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
        near = world.AddPin({3, 0, 0});
        far = world.AddPin({3.9f, 0, 0});
        owned = world.AddPin({0, 0, 3}, PinOwnerType::Hero);
        world.DeliverPins();
        world.SetStage(StageState::Game);
    }

    // The light agrees with the connector's pick, and the glow sits under that pin.
    void ExpectLit(PinPoint* pin) {
        EXPECT_EQ(highlight->Lit(), pin);
        EXPECT_EQ(world.connector->DragTarget(), pin);
        EXPECT_EQ(glow->ActiveSelf(), pin != nullptr);
        if (pin) {
            const engine::Vec3 at = glow->GetTransform().Position();
            EXPECT_FLOAT_EQ(at.x, pin->Position().x);
            EXPECT_FLOAT_EQ(at.z, pin->Position().z);
        }
    }

    testing::BridgeWorld world;
    engine::SceneObject* glow = nullptr;
    DragHighlight* highlight = nullptr;
    PinPoint *hero = nullptr, *near = nullptr, *far = nullptr, *owned = nullptr;
};

TEST_F(DragHighlightTest, FollowsTheConnectorsPickWhileDraggingAndClearsOnRelease) {
    world.Press(hero->Position());
    world.Step();
    ExpectLit(nullptr); // the finger is still on the hero's own pin

    // Within reach of both: the nearer one, as a release would choose.
    world.Move({3.4f, 0, 0});
    world.Step();
    ExpectLit(near);
    world.Move({3.6f, 0, 0});
    world.Step();
    ExpectLit(far);
    // A pin the hero owns is never a target, and open ground lights nothing.
    world.Move(owned->Position());
    world.Step();
    ExpectLit(nullptr);
    world.Move({3.6f, 0, 0});
    world.Step();
    ExpectLit(far);

    // The release connects to the lit pin, and the light goes with the drag.
    world.Release({3.6f, 0, 0});
    world.Step();
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, far);
    ExpectLit(nullptr);
}

TEST_F(DragHighlightTest, NothingLightsWithoutADrag) {
    // A press away from the hero's pin starts no drag, so hovering a pin lights nothing.
    world.Press(near->Position());
    world.Step();
    world.Move(far->Position());
    world.Step();
    ExpectLit(nullptr);
    world.Release(far->Position());
    world.Step();
    EXPECT_TRUE(world.connections.empty());
}

} // namespace
} // namespace game

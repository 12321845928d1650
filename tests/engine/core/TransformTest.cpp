/*
 * Checks the arithmetic and bookkeeping of the transform hierarchy: world poses, reparenting and
 * sibling order. The fixture moves, turns and scales the parent at once, so leaving out any of the
 * three shows in the child's numbers. Vectors are compared within 1e-4, because rotations leave
 * small rounding errors.
 */
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using engine::testing::LogCapture;

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    // Must stay above child, which is created under it.
    Transform& parent = scene.CreateObject("parent")->GetTransform();
    Transform& child = scene.CreateObject("child", &parent)->GetTransform();

    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
        parent.SetLocalScale({2, 2, 2});
        child.SetLocalPosition({0, 0, 1});
    }
};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    // Local forward 1 under a parent turned right and scaled 2 lands 2 units to the right.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), Vec3::Right());
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());

    child.SetPosition({10, 4, 0});
    // World {10, 4, 0} less the parent's position is {0, 4, 0}; the turn about the up axis leaves
    // that as it is, and the scale of 2 halves it.
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    child.SetRotation(Quat::Identity());
    ExpectNear(child.Forward(), Vec3::Forward());
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Transform& other = scene.CreateObject("other")->GetTransform();
    other.SetLocalPosition({0, 5, 0});

    child.SetParent(&other, true);
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), Vec3::Right());
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // The new parent is only shifted, so the kept world position {12, 0, 0} less {0, 5, 0} gives
    // this.
    ExpectNear(child.LocalPosition(), {12, -5, 0});

    // With false the local numbers stay and the world position jumps: {12, -5, 0} doubled, turned
    // and shifted is {10, -10, -24}.
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {12, -5, 0});
    ExpectNear(child.Position(), parent.TransformPoint({12, -5, 0}));
    EXPECT_EQ(other.ChildCount(), 0u);
    EXPECT_EQ(parent.Child(0), &child);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    {
        const LogCapture quiet;
        // Accepting this would make a cycle, since child already hangs under parent.
        parent.SetParent(&child);
    }
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(TransformTest, SiblingOrderAndLookup) {
    Transform& second = scene.CreateObject("second", &parent)->GetTransform();
    EXPECT_EQ(parent.Find("second"), &second);
    // The fixture's child holds index 0.
    EXPECT_EQ(second.SiblingIndex(), 1);
    second.SetSiblingIndex(0);
    EXPECT_EQ(parent.Child(0), &second);
    EXPECT_EQ(parent.Find("missing"), nullptr);
}

} // namespace
} // namespace engine

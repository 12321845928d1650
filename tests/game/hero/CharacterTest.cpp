/*
 * Builds a figure with MakeFigure in each test, drives it through Character or one of its parts,
 * and reads the engine objects to see what changed. Kill and Resurect form a pair: the first
 * switches the animation player off and hands the bodies to physics, the second takes them back
 * and plays the greeting. The hook that makes the bodies kinematic and binds the mover runs in the
 * first frame after activation, so tests that depend on it call Step first. Hit point, layers,
 * move time and facing are checked without a frame.
 */
#include "HeroWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::testing {
namespace {

using engine::Quat;
using engine::Vec3;
using State = HeroAnimator::State;

class CharacterTest : public HeroWorld, public ::testing::Test {};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_LT(Vec3::Distance(actual, expected), tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST_F(CharacterTest, EachStatePlaysTheAnimationOfItsNameFromItsStart) {
    TestFigure f = MakeFigure();
    struct Case {
        State state;
        const char* name;
    };
    for (Case c : {Case{State::Idle, "Idle"}, Case{State::Run, "Run"}, Case{State::Punch, "Punch"},
                   Case{State::Happy, "Happy"}, Case{State::HipHopDance, "HipHopDance"}}) {
        EXPECT_EQ(HeroAnimator::StateName(c.state), c.name);
        f.character->PlayAnim(c.state);
        EXPECT_EQ(f.Playing(), c.name);
        // Three frames move the clip off zero, so the zero read after the second PlayAnim proves a
        // restart and not a clip that never advanced.
        Step(3);
        EXPECT_GT(f.player->StateTime(), 0.0f) << c.name;
        // The state already playing starts over.
        f.animator->PlayAnim(c.name);
        EXPECT_EQ(f.player->StateTime(), 0.0f) << c.name;
    }
}

TEST_F(CharacterTest, FirstActivationMakesTheBodyKinematicAndBindsTheMover) {
    // The callback runs while the root is still inactive, so both bodies are dynamic when the
    // figure first wakes and the kinematic state seen below must come from the hook.
    TestFigure f = MakeFigure("Figure", {}, {}, [](TestFigure& fig) {
        fig.centre->SetKinematic(false);
        fig.arm->SetKinematic(false);
    });
    // The hook comes at the start of the next frame.
    Step();
    EXPECT_TRUE(f.centre->IsKinematic());
    EXPECT_TRUE(f.arm->IsKinematic());
    // MakeFigure leaves these two links of the mover unset; they are filled in during the first
    // frame.
    EXPECT_EQ(f.move->_transform.Get(), &f.Node());
    EXPECT_EQ(f.move->_heroAnimator.Get(), f.animator);
    EXPECT_EQ(f.character->CharacterMove(), f.move);
}

TEST_F(CharacterTest, KillSwitchesThePlayerOffAndThrowsTheCentreHardestFromRest) {
    TestFigure f = MakeFigure();
    Step();
    // Motion from before the throw does not carry over.
    f.arm->SetKinematic(false);
    // Had Kill added to this motion, the arm would end at (1, 7.5, 0) instead of (1, 0.5, 0).
    f.arm->SetVelocity({0, 7, 0});
    f.arm->SetAngularVelocity({1, 1, 1});

    const Vec3 force{10, 5, 0};
    f.character->Kill(force);
    EXPECT_FALSE(f.player->Enabled());
    EXPECT_FALSE(f.centre->IsKinematic());
    EXPECT_FALSE(f.arm->IsKinematic());
    ExpectNear(f.centre->Velocity(), force);            // mass 1, the full force
    // A fifth of the force is (2, 1, 0), and dividing by mass 2 gives (1, 0.5, 0).
    ExpectNear(f.arm->Velocity(), force * 0.2f * 0.5f); // mass 2, a fifth of it
    ExpectNear(f.arm->AngularVelocity(), Vec3::Zero());
}

TEST_F(CharacterTest, ALoneCentreBodyTakesTheFullForce) {
    // Without the arm, f.arm stays null, so this test may touch the centre body only.
    TestFigure f = MakeFigure("Figure", {}, {.withArm = false});
    Step();
    f.ragdoll->SetRagdoll({0, 0, 4});
    ExpectNear(f.centre->Velocity(), {0, 0, 4});
}

TEST_F(CharacterTest, ResurectStandsTheBodyUpAtThePlaceGreetingWithHappy) {
    TestFigure f = MakeFigure("Figure", {1, 0, 1});
    Step();
    f.character->Kill({0, 3, 0});
    Step(2);
    f.character->Resurect({5, 0.5f, -2});
    ExpectNear(f.Node().Position(), {5, 0.5f, -2});
    EXPECT_TRUE(f.player->Enabled());
    EXPECT_EQ(f.Playing(), "Happy");
    EXPECT_EQ(f.player->StateTime(), 0.0f);
    EXPECT_TRUE(f.centre->IsKinematic());
    EXPECT_TRUE(f.arm->IsKinematic());
}

TEST_F(CharacterTest, HitPointIsWhereTheCentreBodyIsNow) {
    TestFigure f = MakeFigure("Figure", {2, 0, 3});
    ExpectNear(f.ragdoll->HitPoint(), {2, 1, 3});
    // No frame passes between the move and the next read, so a point stored earlier would still
    // give (2, 1, 3).
    f.Node().SetPosition({-1, 0, 0});
    ExpectNear(f.ragdoll->HitPoint(), {-1, 1, 0});
}

TEST_F(CharacterTest, SetLayerMovesEverythingButTheRagdollParts) {
    engine::Layers::SetName(4, "Hidden");
    TestFigure f = MakeFigure();
    engine::SceneObject* label = scene().CreateObject("Label", &f.Node());
    // The hat hangs below the arm, which keeps its layer. Parts are skipped one by one, not
    // together with what hangs under them.
    engine::SceneObject* hat = scene().CreateObject("Hat", &f.arm->GetTransform());
    hat->SetActive(false);

    f.ragdoll->SetLayer("Hidden");
    EXPECT_EQ(f.root->Layer(), 4);
    EXPECT_EQ(label->Layer(), 4);
    EXPECT_EQ(hat->Layer(), 4); // inactive objects too
    EXPECT_EQ(f.centre->Owner().Layer(), kRagdollLayer);
    EXPECT_EQ(f.arm->Owner().Layer(), kRagdollLayer);

    f.ragdoll->SetLayer("NoSuchLayer"); // nothing to move to
    EXPECT_EQ(label->Layer(), 4);
    f.ragdoll->SetLayer("Default");
    EXPECT_EQ(label->Layer(), 0);
    EXPECT_EQ(f.arm->Owner().Layer(), kRagdollLayer);
}

TEST_F(CharacterTest, MoveTimeIsTheStraightDistanceOverTheSpeed) {
    TestFigure f = MakeFigure();
    // The offset (3, 0, 4) is 5 long, and 5 / 4 gives 1.25. Equal points give zero.
    f.move->_speed = 4;
    EXPECT_FLOAT_EQ(f.character->MoveTime({0, 0, 0}, {3, 0, 4}), 1.25f);
    EXPECT_FLOAT_EQ(f.character->MoveTime({1, 2, 3}, {1, 2, 3}), 0.0f);
    EXPECT_FLOAT_EQ(f.character->Height(), 1.8f);
}

TEST_F(CharacterTest, CharacterFacingTurnsAwayOnTheLevelOnly) {
    TestFigure f = MakeFigure("Figure", {1, 0, 1});
    // A start of 30 degrees matches none of the expected directions, so a kept rotation can be
    // told from a turn.
    const Quat start = Quat::Euler(0, 30, 0);
    struct Case {
        const char* what;
        std::function<void()> act;
        Vec3 forward; // none: the rotation is kept
    };
    const Case cases[] = {
        {"look at a point ahead turns its back",
         [&] {
             // From (1, 0, 1) the offset is (0, 5, 3). Without its height it points along +z, so
             // the figure must face -z.
             f.character->LookAt({1, 5, 4});
         },
         {0, 0, -1}},
        {"look at a point to the left",
         [&] {
             f.character->LookAt({-2, -1, 1});
         },
         {1, 0, 0}},
        {"look at its own spot",
         [&] {
             // The offset (0, 3, 0) has no level part and so gives no direction to turn to.
             f.character->LookAt({1, 3, 1});
         },
         {}},
        {"rotate against a direction",
         [&] {
             // This argument is a direction, not a point: the figure's own position plays no part
             // in the result.
             f.character->RotateToTarget({0, 9, 2});
         },
         {0, 0, -1}},
        {"rotate against a tiny direction",
         [&] {
             f.character->RotateToTarget({0.0005f, 1, 0});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.Node().SetRotation(start);
        c.act();
        const Vec3 expected = c.forward == Vec3{} ? start * Vec3::Forward() : c.forward;
        ExpectNear(f.Node().Forward(), expected);
        // Up stays vertical even for targets far above or below, so the turn is about the vertical
        // axis alone.
        ExpectNear(f.Node().Up(), Vec3::Up());
    }
}

TEST_F(CharacterTest, DeactivateHidesTheFigure) {
    TestFigure f = MakeFigure();
    f.character->Deactivate();
    EXPECT_FALSE(f.root->ActiveSelf());
}

} // namespace
} // namespace game::testing

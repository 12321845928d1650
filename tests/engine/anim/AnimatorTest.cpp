/*
 * Plays clips on a small figure and checks the pose, the state's clock and the log. Play selects a
 * state and writes its pose at once, and each runtime step then adds scaled game time and samples
 * the tracks again. Track paths are resolved to nodes when a state is added, which is also when
 * bad paths are reported. Steps last 0.125 s and the usual clip moves A by 10 along x in one
 * second, so x is ten times the state's time.
 */
#include "AnimatorFixture.h"

#include "engine/math/Quat.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using AnimatorTest = AnimatorFixture;

TEST_F(AnimatorTest, PlayWritesTheFirstPoseAtOnceThenAdvancesByGameTimeTimesSpeed) {
    animator->AddState("Slide", Slide());
    EXPECT_TRUE(animator->HasState("Slide"));
    EXPECT_FALSE(animator->HasState("slide"));
    EXPECT_EQ(animator->CurrentState(), "");

    // Moves A off the clip's first key, so that the zero position after Play can only come from
    // Play itself, before a step has run.
    a->SetLocalPosition({3, 3, 3});
    animator->Play("Slide");
    EXPECT_EQ(animator->CurrentState(), "Slide");
    EXPECT_EQ(a->LocalPosition(), Vec3{});

    animator->Play("Slide", 0, 0.5f);
    EXPECT_FLOAT_EQ(AX(), 5);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);

    // Two steps add 0.25 to the starting 0.5: at 0.75, x is 7.5 and B has turned 0.75 * 90 = 67.5
    // degrees.
    runtime.Step(2);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.75f);
    EXPECT_FLOAT_EQ(AX(), 7.5f);
    EXPECT_LT(Quat::Angle(b->LocalRotation(), Quat::Euler(0, 67.5f, 0)), 0.01f);

    // Twice the speed at half the time scale: one step's worth.
    animator->speed = 2;
    // Each step now adds 0.125 * 0.5 * 2 = 0.125, taking the time from 0.75 to 0.875.
    runtime.GetClock().SetTimeScale(0.5f);
    runtime.Step();
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.875f);
    EXPECT_FLOAT_EQ(AX(), 8.75f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, PlayingAnotherStateCutsAndReplayingRestarts) {
    auto lift = std::make_shared<AnimationClip>();
    // This clip has a track for A but none for B, which lets the test tell whether the former
    // state still writes to B after the cut.
    lift->tracks = {{"A", AnimatedProperty::LocalPosition, {{0, {0, 5, 0}}, {1, {0, 6, 0}}}}};
    animator->AddState("Slide", Slide());
    animator->AddState("Lift", lift);

    animator->Play("Slide");
    runtime.Step(4);
    EXPECT_FLOAT_EQ(AX(), 5);
    // Playing the state that is already current starts it over rather than being ignored, and the
    // pose goes back at once too.
    animator->Play("Slide");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0);
    EXPECT_FLOAT_EQ(AX(), 0);

    runtime.Step(2);
    animator->Play("Lift");
    EXPECT_EQ(animator->CurrentState(), "Lift");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0);
    EXPECT_EQ(a->LocalPosition(), (Vec3{0, 5, 0}));
    // The state cut off no longer drives B.
    b->SetLocalRotation(Quat::Euler(10, 0, 0));
    runtime.Step(2);
    EXPECT_EQ(b->LocalRotation(), Quat::Euler(10, 0, 0));
    // Lift has run for two steps, 0.25 s, on its way from 5 to 6.
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 5.25f);
}

TEST_F(AnimatorTest, UnknownStateOrLayerIsRefusedWithAWarningAndChangesNothing) {
    animator->AddState("Slide", Slide());
    animator->Play("Slide");
    runtime.Step(2);
    // An unknown name, an empty name, and a known state on a layer that doesn't exist. The empty
    // name is quoted in the warning so that it can be seen.
    const struct {
        const char* state;
        int layer;
        const char* named; // what the warning names besides the object
    } cases[] = {{"Dance", 0, "Dance"}, {"", 0, "\"\""}, {"Slide", 1, "layer 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        log.Clear();
        animator->Play(c.state, c.layer);
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_EQ(log.CountWith(LogType::Warning, {c.named, "Dummy"}), 1);
        EXPECT_EQ(animator->CurrentState(), "Slide");
        EXPECT_FLOAT_EQ(animator->StateTime(), 0.25f);
        EXPECT_FLOAT_EQ(AX(), 2.5f);
    }
    // The refused calls didn't stop the running state either: one more step takes it from 0.25 to
    // 0.375, so x is 3.75.
    runtime.Step();
    EXPECT_FLOAT_EQ(AX(), 3.75f);
}

TEST_F(AnimatorTest, SwitchedOffItWritesNothingAndGoesOnWhereItStopped) {
    animator->AddState("Slide", Slide());
    animator->Play("Slide");
    runtime.Step(2);
    animator->SetEnabled(false);
    // Something else (a ragdoll) takes over the pose.
    a->SetLocalPosition({-1, -1, -1});
    runtime.Step(3);
    EXPECT_EQ(a->LocalPosition(), (Vec3{-1, -1, -1}));
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.25f);
    // Play on a disabled animator sets the state and its time but leaves the pose to whoever owns
    // it now.
    animator->Play("Slide", 0, 0.5f);
    EXPECT_EQ(a->LocalPosition(), (Vec3{-1, -1, -1}));

    animator->SetEnabled(true);
    runtime.Step();
    // The time goes on from the 0.5 given to Play while disabled, plus one step; the three steps
    // taken while it was off don't count.
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.625f);
    EXPECT_FLOAT_EQ(AX(), 6.25f);
}

TEST_F(AnimatorTest, LoopingWrapsWhileOneShotHoldsItsLastPose) {
    // Ten steps are 1.25 s: a loop of length 1 wraps to 0.25 and x 2.5, while a one-shot stays at
    // 10. Eight steps land exactly on the end, where a loop is back at 0 and a one-shot is
    // finished. A clip without length counts as finished even when it loops, and must not lead to
    // a division by zero.
    const struct {
        const char* name;
        float length;
        bool loop;
        int steps;
        float x, normalized;
        bool finished;
    } cases[] = {
        {"loop, first lap", 1, true, 6, 7.5f, 0.75f, false},
        {"loop, second lap", 1, true, 10, 2.5f, 0.25f, false},
        {"loop, on the lap's end", 1, true, 8, 0, 0, false},
        {"one-shot, before its end", 1, false, 6, 7.5f, 0.75f, false},
        {"one-shot, on its end", 1, false, 8, 10, 1, true},
        {"one-shot, past its end", 1, false, 10, 10, 1, true},
        {"no length", 0, false, 0, 0, 1, true},
        {"no length, looping", 0, true, 3, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding under a name already in use replaces the clip, so each case plays its own one.
        animator->AddState("Slide", Slide(c.length, c.loop));
        animator->Play("Slide");
        runtime.Step(c.steps);
        // StateTime is neither wrapped nor clamped; ten steps read 1.25 for the loop and the
        // one-shot alike.
        EXPECT_FLOAT_EQ(animator->StateTime(), kStep * static_cast<float>(c.steps));
        EXPECT_FLOAT_EQ(AX(), c.x);
        EXPECT_FLOAT_EQ(animator->NormalizedTime(), c.normalized);
        EXPECT_EQ(animator->IsFinished(), c.finished);
    }
}

TEST_F(AnimatorTest, TracksWhosePathFindsNoNodeAreSkippedWithOneWarningEach) {
    auto clip = Slide();
    // Four tracks fail to resolve but three warnings are expected, since both Ghost/X tracks share
    // a path. "A/b" fails because names are case-sensitive and "A/" because of its empty last
    // part, while the empty path means the animator's own object.
    clip->tracks.push_back({"Ghost/X", AnimatedProperty::LocalPosition, {{0, {1, 1, 1}}}});
    clip->tracks.push_back({"Ghost/X", AnimatedProperty::LocalEuler, {{0, {1, 1, 1}}}});
    clip->tracks.push_back({"A/b", AnimatedProperty::LocalScale, {{0, {3, 3, 3}}}});
    clip->tracks.push_back({"A/", AnimatedProperty::LocalScale, {{0, {3, 3, 3}}}});
    clip->tracks.push_back({"", AnimatedProperty::LocalScale, {{0, {2, 2, 2}}}});
    animator->AddState("Broken", clip);
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    for (const char* path : {"\"Ghost/X\"", "\"A/b\"", "\"A/\""})
        EXPECT_EQ(log.CountWith(LogType::Warning, {"Broken", path}), 1) << path;

    // Paths were reported by AddState; playing must not repeat the warnings each frame.
    log.Clear();
    animator->Play("Broken");
    runtime.Step(4);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(root->GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(b->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(AX(), 5);
}

TEST_F(AnimatorTest, ANodeDestroyedWhilePlayingIsLeftOut) {
    animator->AddState("Slide", Slide());
    animator->Play("Slide");
    // B goes away after its track was bound to it. The animator has to drop that track instead of
    // writing through a dead node, and A must still reach 5 after four steps.
    scene.DestroyImmediate(&b->Owner());
    runtime.Step(4);
    EXPECT_FLOAT_EQ(AX(), 5);
    EXPECT_TRUE(log.Of({LogType::Error, LogType::Exception}).empty());
}

} // namespace
} // namespace engine::testing

/*
 * Plays tweens against a scene and a manager that belong to the test, moving time by hand in steps
 * of 0.125 seconds, and checks the values written, the callbacks fired and which tweens are still
 * active. A tween joins the current manager when it is made, but it reads its start value and
 * begins to write on a later step. Step counts therefore matter: eight steps are one second. Later
 * tests have callbacks kill, create or throw in the middle of an update or a kill, and check that
 * the manager stays consistent.
 */
#include "TweenFixture.h"

#include "engine/ui/GroupTransparency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace engine::testing {
namespace {

using Tweens = TweenFixture;
using Journal = std::vector<std::string>;

// Both lambdas hold a reference to the float, so it has to outlive any step, completion or
// completing kill that can still reach the tween. Passing a duration of 0 is allowed.
std::shared_ptr<FloatTween> FloatTo(float& value, float to, float duration) {
    return tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, to,
                             duration);
}

TEST_F(Tweens, StartsOnNextUpdateWithDefaultEase) {
    float value = 0;
    auto t = FloatTo(value, 1.0f, 1.0f);
    EXPECT_EQ(t->GetEase(), kDefaultEase);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    EXPECT_FALSE(t->IsStarted());
    // Two steps make 0.25 s of a 1 s tween. The last check rules out a linear default, which would
    // give exactly 0.25 here.
    Step(2);
    EXPECT_EQ(t->Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(value, EvaluateEase(kDefaultEase, 0.25f));
    EXPECT_NE(value, 0.25f);
}

TEST_F(Tweens, TransformAndGroupTweensLandExactly) {
    // Durations that the step does not divide and ends that floats cannot blend to exactly.
    Transform& parent = NewNode("parent");
    parent.SetLocalPosition({1, 2, 3});
    Transform& a = NewNode("a");
    Transform& b = scene.CreateObject("b", &parent)->GetTransform();
    auto* group = a.Owner().AddComponent<GroupTransparency>();
    Vec3 far{0.1f, -7.3f, 1.0f / 3.0f};
    Quat turn = Quat::Euler(10, 70, -30);

    auto move = tweens::Move(a, far, 0.3f);
    auto local = tweens::LocalMove(b, far * 2.0f, 0.7f);
    // Drives x alone: y and z must still be 2 and 3 at the end.
    auto x = tweens::LocalMoveX(parent, 0.3f, 0.55f);
    auto scale = tweens::Scale(b, Vec3{0.3f, 1.7f, 2.9f}, 0.41f);
    auto rotate = tweens::LocalRotate(a, turn, 0.9f);
    auto fade = tweens::Fade(*group, 0.35f, 0.2f);
    // These two curves run past their end value on the way, so an exact landing cannot come from a
    // value that merely creeps up to the goal.
    move->SetEase(Ease::InOutBack);
    local->SetEase(Ease::OutElastic);
    // One second in total, longer than the longest duration of 0.9 s, so the six tweens have ended
    // by now.
    Step(8);

    EXPECT_EQ(a.Position(), far);
    EXPECT_EQ(b.LocalPosition(), far * 2.0f);
    EXPECT_EQ(parent.LocalPosition(), (Vec3{0.3f, 2, 3}));
    EXPECT_EQ(b.LocalScale(), (Vec3{0.3f, 1.7f, 2.9f}));
    // Rotations are compared by dot product with a tolerance. Without an absolute value here, the
    // quaternion has to match in sign as well.
    EXPECT_NEAR(Quat::Dot(a.LocalRotation(), turn), 1.0f, 1e-6f);
    EXPECT_EQ(group->alpha, 0.35f);
    for (Tween* t : std::initializer_list<Tween*>{move.get(), local.get(), x.get(), scale.get(),
                                                  rotate.get(), fade.get()}) {
        EXPECT_TRUE(t->IsComplete());
        EXPECT_FALSE(t->IsActive());
        // Elapsed time stops at the duration. The 0.3 s move ends on the third step, at 0.375 s,
        // and must still report 0.3.
        EXPECT_EQ(t->Elapsed(), t->Duration());
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, WorldTweensWorkUnderAParent) {
    Transform& parent = NewNode("parent");
    parent.SetLocalPosition({5, 0, 0});
    // With the parent shifted and turned, the world goal (1, 1, 1) is a different local position.
    // A tween that wrote its world value as a local one would miss. The way through the parent's
    // rotation costs some precision, hence the tolerances below.
    parent.SetLocalRotation(Quat::Euler(0, 90, 0));
    Transform& child = scene.CreateObject("child", &parent)->GetTransform();
    Quat goal = Quat::Euler(0, 45, 0);
    tweens::Move(child, {1, 1, 1}, 0.5f);
    tweens::Rotate(child, goal, 0.5f);
    Step(4);
    Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 1, 1e-5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(Quat::Dot(child.Rotation(), goal)), 1.0f, 1e-6f);
}

TEST_F(Tweens, RotationTakesTheShorterWayAtEvenSpeed) {
    Transform& a = NewNode();
    a.SetLocalRotation(Quat::Euler(0, 350, 0));
    auto t = tweens::LocalRotateEuler(a, {0, 30, 0}, 1.0f);
    // Linear easing makes half the time half the angle: 20 of the 40 degrees that separate 350 and
    // 30 the short way.
    t->SetEase(Ease::Linear);
    Step(4);
    // Halfway from 350 to 30 through 0 is 10, not 190.
    EXPECT_NEAR(Quat::Angle(a.LocalRotation(), Quat::Euler(0, 10, 0)), 0.0f, 0.05f);
}

TEST_F(Tweens, DelayPostponesTheStartAndTheCapture) {
    Transform& a = NewNode();
    auto t = tweens::LocalMoveX(a, 10.0f, 0.5f);
    t->SetDelay(0.25f).SetEase(Ease::Linear);
    Record(*t, "t");
    Step(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(t->IsStarted());
    a.SetLocalPosition({2, 0, 0}); // moved while the tween waits: it starts from here
    Step(1);                       // 0.25: the delay is over
    // The step that uses up the delay exactly also starts the tween, with no play time left over.
    // It fires start and one update, and x stays at the captured 2.
    EXPECT_EQ(journal, (Journal{"t:start", "t:update"}));
    EXPECT_EQ(t->StartValue(), 2.0f);
    EXPECT_EQ(a.LocalPosition().x, 2.0f);
    // Two steps are 0.25 s of 0.5 s, half of the way from 2 to 10, which gives 6.
    Step(2);
    EXPECT_EQ(a.LocalPosition().x, 6.0f);
    Step(2);
    EXPECT_EQ(a.LocalPosition().x, 10.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(Tweens, CallbacksComeInOrderAndEndedTweensKeepNone) {
    float value = 0;
    auto t = FloatTo(value, 1.0f, 0.5f);
    Record(*t, "t");
    // Three steps reach 0.375 s, one short of the end.
    Step(3);
    EXPECT_EQ(journal, (Journal{"t:start", "t:update", "t:update", "t:update"}));
    journal.clear();
    // The first of these steps lands the tween and fires update, complete and kill in that order.
    // The other two must add nothing.
    Step(3);
    EXPECT_EQ(journal, (Journal{"t:update", "t:complete", "t:kill"}));
    EXPECT_EQ(value, 1.0f);

    auto held = std::make_shared<int>(0);
    // Each lambda copies the shared pointer, so a callback kept by the ended tween would hold the
    // count above 1.
    t->OnUpdate([held] {}).OnComplete([held] {}).OnKill([held] {});
    EXPECT_EQ(held.use_count(), 1) << "an ended tween stored a callback";
}

TEST_F(Tweens, ZeroDurationCompletesOnFirstUpdate) {
    float value = 0;
    auto t = FloatTo(value, 4.0f, 0.0f);
    Record(*t, "t");
    // Even with no duration, creation writes nothing. The end value waits for the first update,
    // which then runs the whole life of the tween in one step.
    EXPECT_EQ(value, 0.0f);
    Step();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(journal, (Journal{"t:start", "t:update", "t:complete", "t:kill"}));
}

TEST_F(Tweens, KillStopsWhereItIsWithoutCompleting) {
    float value = 0;
    auto t = FloatTo(value, 1.0f, 1.0f);
    Step(2);
    // Recorded after two steps, so the start and the updates already played are not in the journal
    // and the kill has to be its sole entry.
    Record(*t, "t");
    float at = value;
    t->Kill();
    Step(10);
    EXPECT_EQ(value, at);
    EXPECT_EQ(journal, (Journal{"t:kill"}));
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsComplete());
    t->Kill(true); // an ended tween stays ended
    EXPECT_EQ(value, at);
}

TEST_F(Tweens, KillCompletingLandsAndFires) {
    float a = 0, b = 0;
    auto playing = FloatTo(a, 3.0f, 1.0f);
    auto waiting = FloatTo(b, 5.0f, 1.0f);
    waiting->SetDelay(10.0f);
    // After this the first tween is a quarter through, while the second still sits in its delay of
    // 10 seconds.
    Step(2);
    Record(*playing, "p");
    Record(*waiting, "w");
    playing->Kill(true);
    waiting->Complete();
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, 5.0f);
    // The playing tween had started before it was recorded, so it shows no start. The waiting one
    // has to start first, which captures its start value, and then lands at once without serving
    // the rest of its delay.
    EXPECT_EQ(journal, (Journal{"p:update", "p:complete", "p:kill", "w:start", "w:update",
                                "w:complete", "w:kill"}));
    EXPECT_TRUE(playing->IsComplete());
    // Had the start been read after the landing, it would be 5.
    EXPECT_EQ(waiting->StartValue(), 0.0f);
}

TEST_F(Tweens, DestroyedTargetStopsQuietly) {
    Transform& a = NewNode("a");
    SceneObject* holder = scene.CreateObject("holder");
    float value = 0;
    auto move = tweens::Move(a, {4, 0, 0}, 1.0f);
    auto bound = FloatTo(value, 1.0f, 1.0f);
    // A tween on a plain float knows no scene object by itself. This ties its life to the holder,
    // as the move is tied to its transform.
    bound->SetTarget(*holder);
    Record(*move, "move");
    Record(*bound, "bound");
    Step(2);
    // Drops the start and update entries of the two steps, so that anything found later was fired
    // by the destruction or after it.
    journal.clear();
    float at = value;
    scene.DestroyImmediate(&a.Owner());
    scene.DestroyImmediate(holder);
    Step(10);
    EXPECT_EQ(value, at);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(move->IsComplete());
    EXPECT_FALSE(bound->IsActive());
    move->Kill(true); // nothing to land on any more
    EXPECT_TRUE(journal.empty());
    scene.RunDestructions(); // memory goes; the tweens must not touch it afterwards
    Step(2);
}

TEST_F(Tweens, TargetDestroyedByItsOwnCallbackStopsQuietly) {
    Transform& a = NewNode();
    auto t = tweens::LocalMoveX(a, 4.0f, 1.0f);
    int updates = 0;
    // The target dies after the tween has begun but before its first update is reported. A check
    // made just once at the top of the update would miss this, and the update callback would still
    // run.
    t->OnStart([&] { scene.DestroyImmediate(&a.Owner()); }).OnUpdate([&] { ++updates; });
    Step(3);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(Tweens, KillOfEndsOnlyThatNodesTweens) {
    Transform& a = NewNode("a");
    Transform& b = NewNode("b");
    float value = 0;
    auto aMove = tweens::Move(a, {1, 0, 0}, 1.0f);
    auto aScale = tweens::Scale(a, 2.0f, 1.0f);
    auto bound = FloatTo(value, 1.0f, 1.0f);
    bound->SetTarget(a.Owner());
    auto bMove = tweens::Move(b, {1, 0, 0}, 1.0f);
    auto seq = tweens::Sequence();
    auto aInSeq = tweens::LocalMoveX(a, 3.0f, 0.5f);
    auto bInSeq = tweens::LocalMoveX(b, 3.0f, 0.5f);
    // The joined tween runs alongside the appended one, so both take the first 0.5 s of the
    // sequence.
    seq->Append(aInSeq).Join(bInSeq);
    Step();
    // Three tweens on the first node, one on the second and the sequence. The two inside the
    // sequence are not counted on their own.
    EXPECT_EQ(tweens.ActiveCount(), 5u);

    // The four are the move, the scale, the bound float and the one inside the sequence. The
    // search goes into sequences, but ends just the matching member and leaves the sequence
    // playing.
    EXPECT_EQ(tweens.KillOf(a.Owner()), 4);
    for (Tween* t :
         std::initializer_list<Tween*>{aMove.get(), aScale.get(), bound.get(), aInSeq.get()})
        EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(bMove->IsActive());
    EXPECT_TRUE(seq->IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    EXPECT_EQ(tweens.KillOf(a.Owner()), 0);

    // Brings the total to 1.125 s. The sequence ends at 0.5 s with x at 3, and the world move goes
    // on writing until 1 s, so its end value stands.
    Step(8);
    EXPECT_EQ(b.Position(), (Vec3{1, 0, 0})); // the local x the sequence set was overtaken
    EXPECT_TRUE(bInSeq->IsComplete());
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(Tweens, KillOfCompletingLandsTheTweens) {
    Transform& a = NewNode();
    auto t = tweens::LocalMove(a, {2, 2, 2}, 1.0f);
    Step();
    EXPECT_EQ(tweens.KillOf(a.Owner(), true), 1);
    EXPECT_EQ(a.LocalPosition(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(Tweens, JumpRisesToItsHeightAndLandsExactly) {
    Transform& a = NewNode();
    a.SetPosition({0, 1, 0});
    auto one = tweens::Jump(a, {4, 1, 0}, 2.0f, 1, 1.0f);
    one->SetEase(Ease::Linear);
    Step(4);
    // Halfway in time gives half of the way in x, 2, and the full height of 2 above the starting y
    // of 1, which is 3.
    EXPECT_EQ(a.Position(), (Vec3{2, 3, 0})); // the top of the hop
    Step(4);
    EXPECT_EQ(a.Position(), (Vec3{4, 1, 0}));

    Transform& b = NewNode();
    auto two = tweens::LocalJump(b, {0.7f, 0, 0.3f}, 1.5f, 2, 0.9f);
    float highest = 0;
    two->OnUpdate([&] { highest = std::max(highest, b.LocalPosition().y); });
    Step(8);
    EXPECT_EQ(b.LocalPosition(), (Vec3{0.7f, 0, 0.3f}));
    // The steps sample the hops at intervals and may pass the exact top, so the highest point seen
    // is held to a narrow range below the height of 1.5.
    EXPECT_GT(highest, 1.4f);
    EXPECT_LE(highest, 1.5f);
    EXPECT_EQ(two->Count(), 2);
}

TEST_F(Tweens, JumpHopsShareTheTime) {
    Transform& a = NewNode();
    auto t = tweens::Jump(a, {8, 0, 0}, 1.0f, 2, 1.0f);
    t->SetEase(Ease::Linear);
    Step(2); // a quarter: top of the first hop
    EXPECT_EQ(a.Position(), (Vec3{2, 1, 0}));
    Step(2); // halfway: between the hops, on the ground
    EXPECT_EQ(a.Position(), (Vec3{4, 0, 0}));
    Step(1);
    // At 0.625 s the second hop, which lasts from 0.5 to 1 s, is a quarter done. On a parabola
    // that is 4 * 0.25 * 0.75 = 0.75 of the height.
    EXPECT_FLOAT_EQ(a.Position().y, 0.75f);
}

TEST_F(Tweens, FromAppliesAtOnceAndStartsThere) {
    Transform& a = NewNode();
    auto t = tweens::LocalMove(a, {4, 0, 0}, 1.0f);
    t->From({0, 8, 0}).SetEase(Ease::Linear);
    EXPECT_EQ(a.LocalPosition(), (Vec3{0, 8, 0}));
    a.SetLocalPosition({9, 9, 9}); // ignored: the start was given
    // Halfway from (0, 8, 0) to (4, 0, 0) is (2, 4, 0). Starting from the position set in between
    // would give (6.5, 4.5, 4.5).
    Step(4);
    EXPECT_EQ(a.LocalPosition(), (Vec3{2, 4, 0}));
    Step(4);
    EXPECT_EQ(a.LocalPosition(), (Vec3{4, 0, 0}));
}

TEST_F(Tweens, ValueTweensCoverEveryKind) {
    Vec2 v2{};
    Vec4 v4{};
    Color color = Color::Black();
    Quat q{};
    Quat goal = Quat::AngleAxis(120, {1, 1, 0});
    // The returned pointer is dropped here. The manager keeps the tween alive until it ends.
    tweens::To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, {1, -2}, 0.5f);
    tweens::To<Vec4>([&] { return v4; }, [&](Vec4 v) { v4 = v; }, {1, 2, 3, 4}, 0.5f);
    tweens::To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color::Clear(), 0.5f)
        ->SetEase(Ease::Linear);
    auto rot = tweens::To<Quat>([&] { return q; }, [&](Quat v) { q = v; }, goal, 0.5f);
    rot->SetEase(Ease::Linear);
    Step(2);
    // Half of the 120 degree turn about the same axis. The colour is also halfway, with its alpha
    // going from 1 to 0.
    EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(60, {1, 1, 0})), 0.0f, 0.05f);
    EXPECT_EQ(color, (Color{0, 0, 0, 0.5f}));
    Step(2);
    EXPECT_EQ(v2, (Vec2{1, -2}));
    EXPECT_EQ(v4, (Vec4{1, 2, 3, 4}));
    EXPECT_EQ(color, Color::Clear());
    EXPECT_EQ(q, goal);
}

TEST_F(Tweens, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, real = 0;
    FloatTo(scaled, 1.0f, 0.5f);
    FloatTo(real, 1.0f, 0.5f)->SetUnscaled(true);
    // Stops scaled time while unscaled time runs on. Step hands both deltas to the manager, and
    // each tween picks one by its setting.
    clock.SetTimeScale(0);
    Step(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(Tweens, CallbacksMayCreateAndKillTweens) {
    float a = 0, b = 0, c = 0;
    std::shared_ptr<FloatTween> spawned;
    auto first = FloatTo(a, 1.0f, 1.0f);
    auto victim = FloatTo(c, 1.0f, 1.0f); // due later in the same update
    // The three pointers are captured by reference, so the callback keeps no tween alive, not even
    // its own.
    first->OnStart([&] {
        spawned = FloatTo(b, 1.0f, 1.0f);
        spawned->SetEase(Ease::Linear);
        victim->Kill();
        first->Kill(); // itself, mid-update
    });
    Step();
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(victim->IsActive());
    // The victim was killed before its turn in this update came, so it wrote nothing.
    EXPECT_EQ(c, 0.0f);
    ASSERT_TRUE(spawned);
    EXPECT_FALSE(spawned->IsStarted()) << "made during an update, it waits for the next";
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Step();
    EXPECT_EQ(b, kStep);
}

TEST_F(Tweens, KillAllEndsEverythingIncludingNewTweens) {
    float a = 0, b = 0;
    int kills = 0;
    FloatTo(a, 1.0f, 1.0f)->OnKill([&] { ++kills; });
    Step();
    // Made after the last step, so this one is still waiting for its first update when the manager
    // is cleared.
    FloatTo(b, 1.0f, 1.0f)->OnKill([&] { ++kills; });
    tweens.KillAll();
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Step();
    EXPECT_EQ(b, 0.0f);
}

TEST_F(Tweens, KillsMayNestInsideTheirCallbacks) {
    Transform& a = NewNode("a");
    Transform& b = NewNode("b");
    Transform& c = NewNode("c");
    auto ta = tweens::Move(a, {1, 0, 0}, 1.0f);
    auto tb = tweens::Move(b, {1, 0, 0}, 1.0f);
    auto tc = tweens::Move(a, {1, 0, 0}, 1.0f);
    auto tx = tweens::Move(c, {1, 0, 0}, 1.0f);
    Step();
    auto waiting = tweens::Move(a, {1, 0, 0}, 1.0f); // still pending
    // While the kill on the first node is under way, this callback ends the second node's tween
    // through a nested kill and then asks for an update, which must be turned down with one logged
    // error.
    ta->OnKill([&] {
        tweens.KillOf(b.Owner());
        Step(); // refused: the manager is busy
    });
    tc->OnKill([&] { tweens.KillAll(); });
    // A call counts what it ended itself. The tween killed by the nested call and those taken by
    // the nested clearing are left out, although they are inactive as well.
    EXPECT_EQ(tweens.KillOf(a.Owner()), 2); // ta and tc; KillAll took the one waiting
    for (Tween* t :
         std::initializer_list<Tween*>{ta.get(), tb.get(), tc.get(), waiting.get(), tx.get()})
        EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("busy"), std::string::npos) << errors[0];
}

TEST_F(Tweens, KillsKeepTweensStartedByTheirCallbacks) {
    Transform& a = NewNode("a");
    Transform& b = NewNode("b");
    std::vector<std::shared_ptr<Vec3Tween>> made;
    auto spawnOnKill = [&](Tween& t) {
        t.OnKill([&] { made.push_back(tweens::Move(b, {2, 0, 0}, 0.25f)); });
    };
    spawnOnKill(*tweens::Move(a, {1, 0, 0}, 1.0f));
    Step();
    spawnOnKill(*tweens::Move(a, {1, 0, 0}, 1.0f)); // pending
    // Ends the two tweens on the first node, one playing and one pending. Their callbacks add two
    // more on the second node, and the sweep must leave those alone.
    tweens.KillAll();
    spawnOnKill(*tweens::Move(a, {1, 0, 0}, 1.0f));
    EXPECT_EQ(tweens.KillOf(a.Owner()), 1);
    ASSERT_EQ(made.size(), 3u);
    for (auto& t : made)
        EXPECT_TRUE(t->IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    // The three spawned tweens last 0.25 s, so two steps finish them. Landing shows they were
    // still being updated, not just marked active.
    Step(2);
    EXPECT_EQ(b.Position(), (Vec3{2, 0, 0}));
}

// A tween type whose own apply fails, to check nothing escapes the manager.
class ThrowingTween : public Tween {
public:
    ThrowingTween() : Tween(1.0f, Ease::Linear) {}

protected:
    // Fails inside the type itself, with no getter or setter involved.
    void Apply(float, float) override { throw std::runtime_error("boom"); }
    void ApplyEnd() override {}
};

TEST_F(Tweens, FailingAccessorsStopOnlyTheirTween) {
    float good = 0, value = 0;
    auto badGet = tweens::To<float>([]() -> float { throw std::runtime_error("boom"); },
                                    [&](float v) { value = v; }, 1.0f, 0.25f);
    auto badSet = tweens::To<float>([&] { return value; },
                                    [](float) { throw std::runtime_error("boom"); }, 1.0f, 0.25f);
    auto badEnd = tweens::To<float>([&] { return value; },
                                    [&](float v) {
                                        // Accepts the values along the way and fails just on the
                                        // end value, so the error comes from the landing.
                                        if (v == 1.0f)
                                            throw std::runtime_error("boom");
                                    },
                                    1.0f, 0.25f);
    auto badType = std::make_shared<ThrowingTween>();
    // Built directly rather than through a tweens function, so it has to be handed to the manager
    // here.
    tweens.Add(badType);
    auto ok = FloatTo(good, 1.0f, 1.0f);
    int ended = 0;
    for (Tween* t :
         std::initializer_list<Tween*>{badGet.get(), badSet.get(), badEnd.get(), badType.get()})
        t->OnComplete([&] { ++ended; }).OnKill([&] { ++ended; });
    // Goes to 0.375 s, past the 0.25 s of the failing float tweens, so the one that fails on
    // landing has had its turn too.
    EXPECT_NO_THROW(Step(3));
    EXPECT_FLOAT_EQ(good, EvaluateEase(kDefaultEase, 0.375f));
    // Of the three failing float tweens, just the one with the bad getter has a setter that
    // stores. Still 0 means nothing was written once its getter had failed.
    EXPECT_EQ(value, 0.0f);
    for (Tween* t :
         std::initializer_list<Tween*>{badGet.get(), badSet.get(), badEnd.get(), badType.get()}) {
        EXPECT_FALSE(t->IsActive());
        EXPECT_FALSE(t->IsComplete());
    }
    EXPECT_EQ(ended, 0) << "a failed tween stops quietly";
    const std::vector<std::string> errors = Errors();
    // One error for each failing tween. More would mean that a failed tween was tried again on a
    // later step.
    ASSERT_EQ(errors.size(), 4u);
    for (const std::string& e : errors)
        EXPECT_NE(e.find("boom"), std::string::npos) << e;
    Step(5);
    EXPECT_TRUE(ok->IsComplete());
}

TEST_F(Tweens, AFailingCallbackIsLoggedAndPlayGoesOn) {
    float a = 0, b = 0;
    auto bad = FloatTo(a, 1.0f, 0.25f);
    // Unlike a failing getter or setter, a failing callback does not end its tween.
    bad->OnUpdate([] { throw std::runtime_error("boom"); });
    FloatTo(b, 1.0f, 0.25f);
    Step(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(bad->IsComplete());
    const std::vector<std::string> errors = Errors();
    // The update callback stays in place after it throws, so it fails once on each of the two
    // steps.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(Tweens, WithoutAManagerTheTweenComesBackEnded) {
    TweenManager::SetCurrent(nullptr);
    float value = 0;
    // The caller still gets a usable object, not null, but it has already ended.
    auto t = FloatTo(value, 1.0f, 1.0f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Errors().size(), 1u);
    // With the manager back, ten steps would finish the tween if it had been queued anywhere. The
    // value must stay 0.
    TweenManager::SetCurrent(&tweens);
    Step(10);
    EXPECT_EQ(value, 0.0f);
}

} // namespace
} // namespace engine::testing

#include "HeroWorld.h"

#include "engine/async/Task.h"
#include "engine/rope/RopeChain.h"
#include "game/bridge/Wire.h"
#include "game/core/Stage.h"
#include "game/scene/WireTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace game::testing {
namespace {

using engine::Quat;
using engine::Vec3;
using StageState = game::StageState;

// Fails without stopping the test and prints both points. The distance has to be strictly below
// the tolerance.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_LT(Vec3::Distance(actual, expected), tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Figures and their targets share this height, so path lengths come from x and z alone.
constexpr float kTraceY = 0.3f;

class CharacterMoveTest : public HeroWorld, public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr std::int64_t kSmallFrameNs = 2'000'000; // 2 ms: every link shows

    // A figure standing at `position`, awake, its mover bound.
    TestFigure Figure(Vec3 position, float speed = 3) {
        // The speed is set before the step, so it is in place when the figure's first frame runs.
        TestFigure f = MakeFigure("Figure", position);
        f.move->_speed = speed;
        Step();
        return f;
    }

    // A game bridge from a to b, its rope settled a while.
    Wire* Bridge(Vec3 a, Vec3 b) {
        engine::SceneObject* copy = scene::WireTemplate()->Instantiate();
        Wire* wire = copy->GetComponent<Wire>();
        // Both ends are set before the second of stepping, so the rope settles between them. That
        // second passes for the whole world, which is why the tests build the bridge before they
        // start a run.
        wire->SetPoint1(a);
        wire->SetPoint2(b);
        StepSeconds(1);
        return wire;
    }

    struct Frames {
        std::vector<engine::Transform*> parents; // each ridden node once, in the order ridden
        std::vector<Quat> rotationsAfterLinks;   // on every frame past the last ride
        int count = 0;
    };
    // Small frames until `task` completes (or `most` frames), noting what the figure rode.
    Frames RunSmallFrames(const engine::Task<>& task, const TestFigure& f, int most = 5000) {
        // The limit of 5000 frames at 2 ms is 10 seconds of play. Reaching it is not reported
        // here, so callers check the task themselves.
        Frames out;
        while (!task.IsCompleted() && out.count < most) {
            runtime().Frame(kSmallFrameNs);
            ++out.count;
            engine::Transform* parent = f.Node().Parent();
            // A parent is noted only when it differs from the last one noted, so many frames on
            // one link give one entry.
            if (parent && (out.parents.empty() || out.parents.back() != parent))
                out.parents.push_back(parent);
            // Frames before the first ride have no parent either; they are skipped because the
            // list is still empty.
            if (!parent && !out.parents.empty())
                out.rotationsAfterLinks.push_back(f.Node().Rotation());
        }
        return out;
    }
};

// For 6 units, speed 0 falls back to the mover's 5 and takes 1.2 seconds, while an explicit 2
// takes 3 seconds.
TEST_F(CharacterMoveTest, StraightWalksTakeTheDistanceOverTheSpeedAndKeepTheRotation) {
    struct Case {
        const char* what;
        float speed;    // the argument
        double seconds; // 6 units at the speed used
    };
    const Case cases[] = {{"zero uses the mover's speed", 0, 6.0 / 5.0},
                          {"an explicit speed wins", 2, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFigure f = Figure({0, kTraceY, 0}, 5);
        const Quat facing = Quat::Euler(0, 70, 0);
        f.Node().SetRotation(facing);
        const Vec3 target{0, kTraceY, 6};

        engine::Task<> walk = f.move->FollowPoint(target, c.speed);
        StepSeconds(c.seconds / 2);
        // Linear: half the time, half the way (within one frame's travel).
        EXPECT_NEAR(f.Node().Position().z, 3.0, 6.0 / c.seconds * kFrame);
        // Stops two frames early, so the end is bracketed: not completed here, completed two
        // frames later. A frame of rounding in the step count does not matter.
        StepSeconds(c.seconds / 2 - 2 * kFrame);
        EXPECT_FALSE(walk.IsCompleted());
        StepSeconds(2 * kFrame);
        EXPECT_TRUE(walk.IsCompleted());
        ExpectNear(f.Node().Position(), target, 1e-5f);
        // FollowPoint only moves the figure. It was turned by 70 degrees and must still be,
        // although the target lies straight along z.
        EXPECT_EQ(f.Node().Rotation(), facing);
    }
}

TEST_F(CharacterMoveTest, ASingleRunPlaysRunThenIdleAtItsOwnSpeed) {
    TestFigure f = Figure({1, kTraceY, 1}, 10);
    const Vec3 target{1, kTraceY, 5};
    // 4 units at 2 units/s take 2 seconds. At the mover's own 10 the run would be over after 0.4,
    // long before the first check.
    engine::Task<> run = f.move->Move(target, 2); // 2 units/s whatever the mover's speed
    EXPECT_EQ(f.Playing(), "Run");
    StepSeconds(2.0 - 2 * kFrame);
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_EQ(f.Playing(), "Run");
    StepSeconds(2 * kFrame);
    ASSERT_TRUE(run.IsCompleted());
    ExpectNear(f.Node().Position(), target, 1e-5f);
    EXPECT_EQ(f.Playing(), "Idle");
}

TEST_F(CharacterMoveTest, AFigureAlreadyThereCompletesWithTheTween) {
    TestFigure f = Figure({2, kTraceY, 2});
    engine::Task<> walk = f.move->FollowPoint({2, kTraceY, 2}, 0);
    // Even a walk of no length does not complete inside the call, so a caller cannot count on the
    // task being done when it gets it.
    EXPECT_FALSE(walk.IsCompleted()); // the tween still has to run its update
    Step();
    EXPECT_TRUE(walk.IsCompleted());
    ExpectNear(f.Node().Position(), {2, kTraceY, 2});
}

TEST_F(CharacterMoveTest, TheEndingDancesFacingBackOnlyWhenTheStageIsWon) {
    struct Case {
        std::optional<StageState> stage; // none: no stage in the scene
        const char* animation;
    };
    // The case without a stage must stay first: the stage is made at the first case that needs one
    // and then remains in the scene for the later ones.
    const Case cases[] = {{std::nullopt, "Idle"},     {StageState::Pause, "Idle"},
                          {StageState::Game, "Idle"}, {StageState::Win, "HipHopDance"},
                          {StageState::Lose, "Idle"}, {StageState::Wait, "Idle"}};
    Stage* stage = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        if (c.stage) {
            if (!stage)
                stage = Make<Stage>("Stage");
            stage->SetState(*c.stage);
        }
        TestFigure f = Figure({0, kTraceY, 0});
        const Quat facing = Quat::Euler(0, 45, 0);
        f.Node().SetRotation(facing);
        // 3 units at the figure's default speed of 3 take the one second stepped below.
        engine::Task<> run = f.move->Move({3, kTraceY, 0}, 0);
        StepSeconds(1);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(f.Playing(), c.animation);
        // A win turns the figure to world -Z whatever way it faced; otherwise it keeps its 45
        // degrees. An empty stage compares unequal to Win, so it takes the second branch.
        const Vec3 forward = c.stage == StageState::Win ? Vec3{0, 0, -1} : facing * Vec3::Forward();
        ExpectNear(f.Node().Forward(), forward);
        ExpectNear(f.Node().Up(), Vec3::Up());
    }
}

TEST_F(CharacterMoveTest, FacingTurnsAboutTheVerticalOnly) {
    TestFigure f = Figure({1, kTraceY, 1});
    struct Case {
        Vec3 at;  // LookAt(at) from (1, 0.3, 1)
        Vec3 dir; // LookAtDirection(dir)
        Vec3 forward;
    };
    // Height is dropped before the direction is taken. From (1, 0.3, 1) to (1, 9, 4) the offset is
    // (0, 8.7, 3), which leaves (0, 0, 1); the direction (0, -5, 2) gives the same.
    const Case cases[] = {
        {{1, 9, 4}, {0, -5, 2}, {0, 0, 1}},
        {{-3, -2, 1}, {-1, 1, 0}, {-1, 0, 0}},
        {{2, kTraceY, 2}, {3, 0, 3}, Vec3{1, 0, 1}.Normalized()},
    };
    for (const Case& c : cases) {
        // Starts tilted, so any pitch or roll left over would show in the check of the up vector.
        // The tilt is set again before the second call, which would otherwise start from the first
        // one's result.
        f.Node().SetRotation(Quat::Euler(20, 100, 5));
        f.move->LookAt(c.at);
        ExpectNear(f.Node().Forward(), c.forward);
        ExpectNear(f.Node().Up(), Vec3::Up());
        f.Node().SetRotation(Quat::Euler(20, 100, 5));
        f.move->LookAtDirection(c.dir);
        ExpectNear(f.Node().Forward(), c.forward);
        ExpectNear(f.Node().Up(), Vec3::Up());
    }
}

TEST_F(CharacterMoveTest, ARideFollowsTheMovingObjectAndEndsDetachedFacingForward) {
    TestFigure f = Figure({0, kTraceY, 0}, 2);
    engine::SceneObject* holder = scene().CreateObject("Holder");
    // Gives the figure a parent before the ride, so that having none afterwards shows it was
    // detached and not handed back.
    f.Node().SetParent(&holder->GetTransform());
    engine::SceneObject* plank = scene().CreateObject("Plank");
    // The plank is turned by 30 degrees, so a figure that took over its rotation would fail both
    // facing checks.
    plank->GetTransform().SetPositionAndRotation({2, kTraceY, 0}, Quat::Euler(0, 30, 0));

    // The point passed is where the plank is now. The plank then moves on, and the figure must
    // still end at its centre.
    engine::Task<> ride = f.move->FollowPoint(plank, plank->GetTransform().Position());
    EXPECT_EQ(f.Node().Parent(), &plank->GetTransform());
    ExpectNear(f.Node().Position(), {0, kTraceY, 0}); // the world pose is kept
    ExpectNear(f.Node().Forward(), {1, 0, 0});        // turned toward the point

    // The plank drifts while the figure walks on it: it arrives on the plank's centre.
    for (int i = 0; i < 120 && !ride.IsCompleted(); ++i) {
        plank->GetTransform().SetPosition(plank->GetTransform().Position() + Vec3{0, 0, 0.01f});
        Step();
    }
    ASSERT_TRUE(ride.IsCompleted());
    EXPECT_EQ(f.Node().Parent(), nullptr); // the old parent is not restored
    ExpectNear(f.Node().Position(), plank->GetTransform().Position());
    EXPECT_EQ(f.Node().Rotation(), Quat::Identity());
    // 2 units at 2 units/s, at 60 frames a second.
    EXPECT_NEAR(plank->GetTransform().Position().z, 0.6f, 0.02f);
}

TEST_F(CharacterMoveTest, FollowPointsRidesOnlyWhatIsActiveWhenReached) {
    TestFigure f = Figure({0, kTraceY, 0}, 6);
    std::vector<engine::SceneObject*> objects;
    // Handles, because one of the objects is destroyed while the walk still has it in its list.
    std::vector<engine::Handle<engine::SceneObject>> points;
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject* o = scene().CreateObject("P" + std::to_string(i));
        o->GetTransform().SetPosition({0, kTraceY, static_cast<float>(i + 1)});
        objects.push_back(o);
        points.emplace_back(o);
    }
    objects[1]->SetActive(false); // inactive from the start

    engine::Task<> walk = f.move->FollowPoints(points);
    // The first ride begins inside the call, before any frame has run.
    ASSERT_EQ(f.Node().Parent(), &objects[0]->GetTransform());
    objects[3]->SetActive(false); // goes inactive during the walk
    scene().Destroy(objects[4]);  // goes during the walk
    Frames frames = RunSmallFrames(walk, f);
    ASSERT_TRUE(walk.IsCompleted());
    // Object 1 was inactive from the start, 3 was switched off and 4 destroyed on the way. Each
    // point is therefore judged when its turn comes, not when the walk starts.
    const std::vector<engine::Transform*> ridden = {
        &objects[0]->GetTransform(), &objects[2]->GetTransform(), &objects[5]->GetTransform()};
    EXPECT_EQ(frames.parents, ridden);
    ExpectNear(f.Node().Position(), {0, kTraceY, 6});
}

TEST_F(CharacterMoveTest, TheBridgeRunRidesEveryActiveLinkInOrderThenFacesForward) {
    // The start lies 1 unit before the bridge, and p2 lies past its far end and a little to the
    // side. The run thus has a leg on either side of the links, and the last one is not parallel
    // to z.
    const Vec3 start{0, kTraceY, -1}, p1{0, kTraceY, 0}, p2{0.2f, kTraceY, 3.5f};
    Wire* wire = Bridge(p1, {0, kTraceY, 3});
    engine::RopeChain* chain = wire->Chain();
    ASSERT_NE(chain, nullptr);
    const int active = chain->ActiveLinkCount();
    ASSERT_GT(active, 5);
    // Some links must be inactive, or the test could not tell riding the active ones from riding
    // them all.
    ASSERT_LT(active, static_cast<int>(chain->Links().size())); // inactive links at the end

    TestFigure f = Figure(start);
    // Turned away from +Z, so the identity rotation checked at the end cannot be left over from
    // the start.
    f.Node().SetRotation(Quat::Euler(0, 90, 0));
    engine::Task<> run = f.move->Move(chain, p1, p2);
    EXPECT_EQ(f.Playing(), "Run");
    Frames frames = RunSmallFrames(run, f);
    ASSERT_TRUE(run.IsCompleted());

    std::vector<engine::Transform*> expected;
    for (int i = 0; i < active; ++i)
        expected.push_back(&chain->Links()[static_cast<std::size_t>(i)]->GetTransform());
    EXPECT_EQ(frames.parents, expected);
    // Upright and facing world +Z from the last link on, through the final leg.
    ASSERT_FALSE(frames.rotationsAfterLinks.empty());
    for (const Quat& q : frames.rotationsAfterLinks)
        EXPECT_EQ(q, Quat::Identity());
    EXPECT_EQ(f.Node().Parent(), nullptr);
    ExpectNear(f.Node().Position(), p2, 1e-5f);
    EXPECT_EQ(f.Playing(), "Idle");
    // Longer than the straight estimate: the links sag and zigzag.
    EXPECT_GT(frames.count * 0.002, f.move->GetMoveTime(start, p1) + f.move->GetMoveTime(p1, p2));
}

// A bridge still swinging from its growth, its end swept sideways as a finger would: from the
// first step the figure keeps to its path from where the leg began to the link's centre, the
// link's turns do not swing it off the planks, and it stays upright.
TEST_F(CharacterMoveTest, ARunOverASwingingBridgeKeepsTheFigureOnItsPathFromTheFirstStep) {
    const Vec3 p1{0, kTraceY, 0}, p2{1.5f, kTraceY, 4.0f};
    const Vec3 dir = (p2 - p1).Normalized();
    const Vec3 a = p1 + dir * 0.6f, b = p2 - dir * 0.6f;
    engine::SceneObject* copy = scene::WireTemplate()->Instantiate();
    Wire* wire = copy->GetComponent<Wire>();
    wire->Init(0.05f);
    wire->SetPoint1(a);
    wire->SetPoint2(a);
    constexpr int kGrowth = 48;
    for (int i = 1; i <= kGrowth; ++i) {
        const float t = static_cast<float>(i) / kGrowth;
        const Vec3 sweep{dir.z, 0, -dir.x}; // across the bridge, there and back
        wire->SetPoint2(Vec3::Lerp(a, b, t) + sweep * (0.8f * std::sin(t * 3.14159f)));
        Step();
    }
    TestFigure f = Figure(p1);
    engine::Task<> run = f.move->Move(wire->Chain(), p1, p2);
    engine::Transform* riding = nullptr;
    Vec3 legStart{};
    float worst = 0;
    int ridden = 0;
    for (int frame = 0; frame < 600 && !run.IsCompleted(); ++frame) {
        const Vec3 before = f.Node().Position();
        Step();
        engine::Transform* parent = f.Node().Parent();
        if (!parent)
            continue;
        if (parent != riding) {
            riding = parent;
            legStart = before;
            ++ridden;
        }
        // Off the straight path from the leg's start to where the link's centre is now.
        const Vec3 to = parent->Position(), d = to - legStart;
        const float t =
            d.SqrLength() > 0
                ? std::clamp(Vec3::Dot(f.Node().Position() - legStart, d) / d.SqrLength(), 0.0f,
                             1.0f)
                : 0.0f;
        worst = std::max(worst, Vec3::Distance(f.Node().Position(), legStart + d * t));
        EXPECT_GT(f.Node().Up().y, 0.999f) << "riding link " << ridden;
    }
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_GT(ridden, 10);
    EXPECT_LT(worst, 0.06f); // the link's own sway; a link's turn swung it 0.2 off
}

TEST_F(CharacterMoveTest, ABridgeRunIntoAWonStageEndsDancingFacingBack) {
    Stage* stage = Make<Stage>("Stage");
    Wire* wire = Bridge({0, kTraceY, 0}, {0, kTraceY, 2});
    TestFigure f = Figure({0, kTraceY, 0});
    engine::Task<> run = f.move->Move(wire->Chain(), {0, kTraceY, 0}, {0, kTraceY, 2.5f});
    // Set after the run has started, so a state remembered at the start would end in "Idle".
    stage->SetState(StageState::Win); // read when the run ends
    RunSmallFrames(run, f);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(f.Playing(), "HipHopDance");
    ExpectNear(f.Node().Forward(), {0, 0, -1});
}

TEST_F(CharacterMoveTest, WithoutActiveLinksTheRunGoesStraightFromP1ToP2) {
    const Vec3 p1{0, kTraceY, 1}, p2{0, kTraceY, 4};
    Wire* hidden = Bridge({0, kTraceY, 1}, {0, kTraceY, 4});
    hidden->Owner().SetActive(false);
    // Covers having no chain and having one whose bridge is switched off. The cast gives both list
    // entries the same type, without which the loop's list would not compile.
    for (engine::RopeChain* chain : {static_cast<engine::RopeChain*>(nullptr), hidden->Chain()}) {
        TestFigure f = Figure({0, kTraceY, 0}, 2);
        engine::Task<> run = f.move->Move(chain, p1, p2);
        // The leg to p1 is 1 unit at speed 2, so 0.5 seconds; the 3 units on to p2 take another
        // 1.5. The run is checked one frame before that end and again at it.
        StepSeconds(0.5);
        ExpectNear(f.Node().Position(), p1, 1e-5f);
        StepSeconds(1.5 - kFrame);
        EXPECT_FALSE(run.IsCompleted());
        EXPECT_EQ(f.Node().Parent(), nullptr);
        StepSeconds(kFrame);
        EXPECT_TRUE(run.IsCompleted());
        ExpectNear(f.Node().Position(), p2, 1e-5f);
    }
}

TEST_F(CharacterMoveTest, AMoverDestroyedMidRunStopsAfterItsLeg) {
    TestFigure f = Figure({0, kTraceY, 0}, 2);
    engine::Task<> run = f.move->Move(nullptr, {0, kTraceY, 1}, {0, kTraceY, 3});
    StepSeconds(0.25);
    scene().Destroy(f.move); // gone at the end of this frame, mid first leg
    Step();
    StepSeconds(0.5);
    // About 0.77 seconds have passed, while the whole run would take 1.5. The task completes early
    // and without a fault, so completion alone does not mean the figure reached p2.
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_FALSE(run.IsFaulted());
    // Long enough for the second leg, so a figure still at z = 1 shows that the leg was never
    // started.
    StepSeconds(2);
    ExpectNear(f.Node().Position(), {0, kTraceY, 1}, 1e-5f); // the leg under way finished
    EXPECT_EQ(f.Playing(), "Run");                           // and nothing after it ran
}

TEST_F(CharacterMoveTest, ARunWhoseFigureGoesMidRideWaitsQuietly) {
    for (bool bridgeGoes : {false, true}) {
        SCOPED_TRACE(bridgeGoes ? "the bridge goes, the rider with it" : "the figure goes");
        Wire* wire = Bridge({0, kTraceY, 0}, {0, kTraceY, 3});
        TestFigure f = Figure({0, kTraceY, 0});
        // A handle turns empty when its object is destroyed, so it can be tested afterwards, when
        // the raw pointer must not be used.
        engine::Handle<engine::SceneObject> figure(f.root);
        engine::Task<> run = f.move->Move(wire->Chain(), {0, kTraceY, 0}, {0, kTraceY, 3.5f});
        for (int i = 0; i < 5000 && !f.Node().Parent(); ++i)
            runtime().Frame(kSmallFrameNs);
        ASSERT_NE(f.Node().Parent(), nullptr);
        // At speed 3 this covers about 0.6 of the bridge's 3 units, so the figure is still riding
        // a link when it is destroyed.
        StepSeconds(0.2);
        // While riding, the figure is a child of a link, so destroying the bridge destroys it too.
        scene().Destroy(bridgeGoes ? &wire->Owner() : f.root);
        StepSeconds(3);
        EXPECT_FALSE(figure);
        // 3 seconds are more than the rest of the run needed, yet the task has neither completed
        // nor faulted. Code that waits for such a run must be ready for it not to end.
        EXPECT_FALSE(run.IsCompleted());
        EXPECT_FALSE(run.IsFaulted());
    }
}

} // namespace
} // namespace game::testing

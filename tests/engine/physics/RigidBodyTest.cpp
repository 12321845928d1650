/*
 * Runs rigid bodies through whole frames and compares their motion with results worked out by
 * hand. Body and Kinematic create objects in the runtime's scene, Join links two of them, and
 * runtime.Step then advances time and physics together; a few tests call the physics step directly
 * to isolate it. Gravity and ground height are static, so a test may change them and the fixture's
 * destructor puts them back. Later tests cover joints, extreme values, destruction during a frame,
 * time scale, substeps and memory allocation.
 */
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Expected speeds and heights are computed from this, so it has to agree with
// PhysicsSystem::gravity.
constexpr float kG = 9.81f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Runs a hook in the after-frame step, just before the physics step of the same frame.
class AfterFrameAction : public Component {
public:
    std::function<void()> action;

protected:
    void OnAfterFrame() override {
        // The action is taken out before it runs, so it fires once, and an action that sets a new
        // one leaves it for a later frame.
        if (auto run = std::exchange(action, nullptr))
            run();
    }
};

class RigidBodyTest : public ::testing::Test {
protected:
    // Restoring in the destructor also covers tests that an ASSERT leaves early; otherwise changed
    // gravity or ground would reach the next test.
    ~RigidBodyTest() override {
        PhysicsSystem::gravity = {0, -kG, 0};
        PhysicsSystem::groundHeight = 0;
    }

    // A simulated body at `position`, free of drag so its flight can be worked out by hand.
    RigidBody* Body(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        // Starts out kinematic and is released last, so the drag values are in place before it is
        // simulated.
        RigidBody* body = Kinematic(name, position, parent);
        body->drag = 0;
        body->angularDrag = 0;
        body->SetKinematic(false);
        return body;
    }
    // A freshly added RigidBody is kinematic, so nothing has to be switched on here. The position
    // is in world space even when a parent is given.
    RigidBody* Kinematic(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        SceneObject* object = scene.CreateObject(name, parent);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<RigidBody>();
    }
    // Returns the body so that creating and joining fit in one expression. It sets only the link
    // and moves neither end.
    static RigidBody* Join(RigidBody* body, RigidBody* to) {
        body->connectedBody = to;
        return body;
    }
    static float Gap(const RigidBody* a, const RigidBody* b) {
        return Vec3::Distance(a->Position(), b->Position());
    }

    // Declared first because the scene and physics references below are taken from it.
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    PhysicsSystem& physics = runtime.GetPhysics();
    LogCapture log;
};

struct Landing {
    float ground, radius, bounciness;
};

TEST_F(RigidBodyTest, DroppedBodyFallsFreelyBouncesAndSleepsOnTheGround) {
    // The body's centre comes to rest at ground + radius: 0.1, -1.5 and 1.5. The last case has no
    // radius and no bounce.
    const Landing cases[] = {{0.0f, 0.1f, 0.2f}, {-2.0f, 0.5f, 0.8f}, {1.5f, 0.0f, 0.0f}};
    for (const Landing& c : cases) {
        SCOPED_TRACE(c.bounciness);
        PhysicsSystem::groundHeight = c.ground;
        const float start = c.ground + 4.0f, floor = c.ground + c.radius;
        RigidBody* body = Body("Ball", {0, start, 0});
        body->radius = c.radius;
        body->bounciness = c.bounciness;

        runtime.Step(30); // half a second, in the air all along
        // Half a second of fall covers 0.5 * 9.81 * 0.25 = 1.23, well short of the drop of at
        // least 3.5. Position gets a wider tolerance than speed because stepping only approximates
        // the parabola.
        EXPECT_NEAR(body->Position().y, start - 0.5f * kG * 0.25f, 0.03f);
        EXPECT_NEAR(body->Velocity().y, -kG * 0.5f, 1e-3f);

        float lowest = start, peak = -kInf;
        bool landed = false;
        // Gives up after ten seconds, and the ASSERT on sleeping below then reports a body that
        // never settled.
        for (int frame = 0; frame < 600 && !body->IsSleeping(); ++frame) {
            runtime.Step();
            const float y = body->Position().y;
            lowest = std::min(lowest, y);
            // Only the ground turns a fall upwards.
            landed = landed || y <= floor || body->Velocity().y > 0.0f;
            if (landed)
                peak = std::max(peak, y);
        }
        EXPECT_GE(lowest, floor - 1e-5f) << "never below the ground";
        // The first bounce leaves with bounciness times the landing speed.
        const float drop = start - floor;
        // Height goes with the square of speed, so the rebound reaches bounciness squared times
        // the drop: 0.04 * 3.9 = 0.156 in the first case and 0.64 * 3.5 = 2.24 in the second.
        EXPECT_NEAR(peak - floor, c.bounciness * c.bounciness * drop, 0.06f);
        ASSERT_TRUE(body->IsSleeping());
        EXPECT_FLOAT_EQ(body->Position().y, floor);
        EXPECT_EQ(body->Velocity(), Vec3::Zero());

        const Vec3 rest = body->Position();
        runtime.Step(60);
        EXPECT_EQ(body->Position(), rest) << "a sleeping body stays put";
        // Setting a velocity wakes the body at once, before any step has run.
        body->SetVelocity({0, 3, 0});
        EXPECT_FALSE(body->IsSleeping());
        runtime.Step();
        EXPECT_GT(body->Position().y, floor);
        // Clears the scene for the next case, which drops its own ball at the same x and z.
        scene.DestroyImmediate(&body->Owner());
    }
}

TEST_F(RigidBodyTest, SlidingBodyStopsByFrictionAndSleeps) {
    // Height 0.1 equals the default radius, so the body starts in contact with the ground. Both
    // drags are zero, which leaves the ground to slow it.
    RigidBody* body = Body("Crate", {0, 0.1f, 0});
    body->SetVelocity({2, 0, 0});
    body->SetAngularVelocity({0, 0, -8});
    runtime.Step(60);
    EXPECT_LT(body->Velocity().x, 2.0f * 0.45f) << "friction 0.6 takes 60% a second";
    EXPECT_LT(body->AngularVelocity().Length(), 8.0f * 0.1f);
    runtime.Step(600);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_FLOAT_EQ(body->Position().y, 0.1f);
}

struct ImpulseCase {
    float mass;
    Vec3 velocity; // after one impulse of (2, 4, -6)
};

TEST_F(RigidBodyTest, ImpulseAddsImpulseOverMass) {
    // (2, 4, -6) / 2 = (1, 2, -3). A mass of zero or below acts as a mass of 1, so those cases get
    // the impulse itself as velocity.
    const ImpulseCase cases[] = {
        {2.0f, {1, 2, -3}}, {0.5f, {4, 8, -12}}, {0.0f, {2, 4, -6}}, {-3.0f, {2, 4, -6}}};
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE(c.mass);
        RigidBody* body = Body("Body", {0, 5, 0});
        // Gravity would add to the velocity and spoil the comparison after the step.
        body->useGravity = false;
        body->mass = c.mass;
        body->AddImpulse({2, 4, -6});
        EXPECT_EQ(body->Velocity(), c.velocity);
        body->AddImpulse({2, 4, -6});
        EXPECT_EQ(body->Velocity(), c.velocity * 2.0f);
        runtime.Step();
        const Vec3 moved = body->Position() - Vec3{0, 5, 0};
        // Two impulses doubled the velocity, and one frame lasts 1/60 s, hence the factor 2/60.
        EXPECT_NEAR(Vec3::Distance(moved, c.velocity * (2.0f / 60.0f)), 0.0f, 1e-5f);
        scene.DestroyImmediate(&body->Owner());
    }
}

TEST_F(RigidBodyTest, KinematicBodyIsLeftToOtherCodeUntilReleased) {
    RigidBody* body = Kinematic("Hand", {0, 3, 0});
    ASSERT_TRUE(body->IsKinematic());
    body->AddImpulse({10, 0, 0});
    EXPECT_EQ(body->Velocity(), Vec3::Zero()) << "kinematic bodies ignore impulses";
    // Unlike an impulse, a set velocity is kept while kinematic. It moves nothing yet and takes
    // effect on release.
    body->SetVelocity({5, 0, 0});
    for (int frame = 0; frame < 30; ++frame) {
        const Vec3 animated{0.1f * static_cast<float>(frame), 3, 0};
        body->GetTransform().SetPosition(animated);
        runtime.Step();
        // The step must not write to a kinematic body's transform, or it would fight the
        // animation.
        ASSERT_EQ(body->Position(), animated);
    }
    // Turned after the last step, so a release that started from an older stored pose would show
    // up in the angle check.
    body->GetTransform().SetRotation(Quat::AngleAxis(30, Vec3::Up()));

    // Released: from the pose the animation left, with the velocity it had.
    body->drag = 0;
    body->useGravity = false;
    body->SetKinematic(false);
    runtime.Step();
    // The loop's last position was 0.1 * 29 = 2.9, and one frame at speed 5 adds 5/60.
    EXPECT_NEAR(body->Position().x, 2.9f + 5.0f / 60.0f, 1e-5f);
    EXPECT_LT(Quat::Angle(body->GetTransform().Rotation(), Quat::AngleAxis(30, Vec3::Up())), 0.01f);

    body->SetKinematic(true);
    const Vec3 held = body->Position();
    runtime.Step(10);
    EXPECT_EQ(body->Position(), held);
}

struct VelocityCase {
    Vec3 set, read;
};

TEST_F(RigidBodyTest, SetVelocityReplacesTheMotion) {
    const float most = RigidBody::kMaxSpeed;
    // One bad component turns the whole vector to zero. Too high a speed is scaled down with its
    // direction kept: (3, 0, -4) has length 5, which gives 0.6 and -0.8 of the maximum.
    const VelocityCase cases[] = {{{0, 0, 0}, {0, 0, 0}},
                                  {{1, -2, 3}, {1, -2, 3}},
                                  {{kNaN, 1, 1}, {0, 0, 0}},
                                  {{0, -kInf, 0}, {0, 0, 0}},
                                  {{3 * most, 0, -4 * most}, {0.6f * most, 0, -0.8f * most}}};
    RigidBody* body = Body("Body", {0, 50, 0});
    body->SetAngularVelocity({1, 2, 3});
    // Lets the body fall and spin first, so there is real motion for SetVelocity to replace.
    runtime.Step(20);
    for (const VelocityCase& c : cases) {
        body->SetVelocity(c.set);
        EXPECT_EQ(body->Velocity(), c.read);
    }
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
    body->useGravity = false;
    const Vec3 position = body->Position();
    const Quat rotation = body->GetTransform().Rotation();
    // With no gravity, no velocity and no spin, any change of pose would be motion left over from
    // before.
    runtime.Step(10);
    EXPECT_EQ(body->Position(), position);
    EXPECT_EQ(body->GetTransform().Rotation(), rotation);
}

// The two bodies share a hierarchy but no joint, so the child has to keep its own world pose while
// the transform above it moves and turns.
TEST_F(RigidBodyTest, SimulatedParentDoesNotDragItsSimulatedChild) {
    SceneObject* parentObject = scene.CreateObject("Torso");
    parentObject->GetTransform().SetPosition({0, 5, 0});
    // The child's body is enabled first: the write order comes from the hierarchy.
    RigidBody* child = Body("Arm", {1, 5, 0}, &parentObject->GetTransform());
    RigidBody* parent = parentObject->AddComponent<RigidBody>();
    parent->drag = parent->angularDrag = 0;
    parent->SetKinematic(false);
    parent->useGravity = child->useGravity = false;
    parent->SetVelocity({3, 0, 0});
    parent->SetAngularVelocity({0, 0, 4});

    runtime.Step(30);
    EXPECT_NEAR(Vec3::Distance(parent->Position(), {1.5f, 5, 0}), 0, 1e-4f);
    // Half a second at 4 radians a second is 2 radians, about 114.6 degrees.
    EXPECT_NEAR(Quat::Angle(parent->GetTransform().Rotation(), Quat::Identity()), 2.0f * kRadToDeg,
                0.01f);
    // Dragged along by its parent, the child would have been shifted by 1.5 and swung around it.
    EXPECT_NEAR(Vec3::Distance(child->Position(), {1, 5, 0}), 0, 1e-4f);
    EXPECT_LT(Quat::Angle(child->GetTransform().Rotation(), Quat::Identity()), 0.01f);
}

TEST_F(RigidBodyTest, RagdollJointsHoldWhileItFallsTumblesAndSettles) {
    RigidBody* torso = Kinematic("Torso", {0, 6, 0});
    Transform* t = &torso->GetTransform();
    const Vec3 limbs[] = {
        {0, 0.6f, 0}, {-0.5f, 0.3f, 0}, {0.5f, 0.3f, 0}, {-0.2f, -0.7f, 0}, {0.2f, -0.7f, 0.1f}};
    // Indices matter below: 0 is the torso, 1 to 5 are the limbs in table order, and the hand
    // comes last at 6.
    std::vector<RigidBody*> bodies{torso};
    for (const Vec3& offset : limbs)
        bodies.push_back(Join(Kinematic("Limb", Vec3{0, 6, 0} + offset, t), torso));
    // The hand hangs off the forearm, a chain of two joints.
    bodies.push_back(
        Join(Kinematic("Hand", {-0.9f, 6.3f, 0}, &bodies[2]->GetTransform()), bodies[2]));
    torso->mass = 3;
    // Thrown the way a lost fight throws a figure: each body at rest, then pushed.
    for (RigidBody* body : bodies) {
        // No step runs inside this loop, so the whole figure starts moving in the same frame
        // although its bodies are released one by one.
        body->SetKinematic(false);
        body->SetVelocity(Vec3::Zero());
        body->SetAngularVelocity(Vec3::Zero());
        body->AddImpulse(body == torso ? Vec3{12, 9, 4} : Vec3{2.4f, 1.8f, 0.8f});
    }
    // Has to follow the loop, which sets every spin to zero.
    torso->SetAngularVelocity({0, 3, 6});
    // Replaces what the impulse gave this limb, so it pulls against the torso from the start.
    bodies[4]->SetVelocity({-2, 6, 1});

    // Joint lengths before the first step. The torso has no joint, so body i is stored at i - 1.
    std::vector<float> lengths;
    for (std::size_t i = 1; i < bodies.size(); ++i)
        lengths.push_back(Gap(bodies[i], bodies[i]->connectedBody.Get()));
    float worst = 0;
    // Fifteen seconds, enough to fly, land and come to rest. The worst stretch is tracked over all
    // frames, not just at the end.
    for (int frame = 0; frame < 900; ++frame) {
        runtime.Step();
        for (std::size_t i = 1; i < bodies.size(); ++i)
            worst = std::max(
                worst, std::fabs(Gap(bodies[i], bodies[i]->connectedBody.Get()) - lengths[i - 1]));
    }
    EXPECT_LT(worst, 0.005f);
    for (RigidBody* body : bodies) {
        EXPECT_TRUE(body->IsSleeping()) << body->Owner().Name();
        EXPECT_GE(body->Position().y, body->radius - 1e-5f);
    }
    EXPECT_GT(torso->Position().x, 1.0f) << "the push carried it";

    // A kick to the sleeping hand alone: its joint wakes the forearm it hangs from.
    RigidBody* forearm = bodies[2];
    const Vec3 lay = forearm->Position();
    // Only the hand is pushed. The forearm can rise only through their joint, which must also keep
    // its length while waking it.
    bodies.back()->AddImpulse({0, 8, 0});
    runtime.Step(10);
    EXPECT_FALSE(forearm->IsSleeping());
    EXPECT_GT(forearm->Position().y, lay.y + 0.05f);
    EXPECT_NEAR(Gap(bodies.back(), forearm), lengths.back(), 0.005f);
}

TEST_F(RigidBodyTest, PinnedJointSwingsFromAKinematicBodyWithoutGainingHeight) {
    RigidBody* anchor = Kinematic("Hook", {0, 5, 0});
    // Starts level with the hook at distance 1 and at rest, so without added energy it can never
    // rise above 5, and its lowest point is 5 - 1 = 4.
    RigidBody* bob = Join(Body("Bob", {1, 5, 0}), anchor);
    // Starting from the infinities lets the first frame set both extremes.
    float highest = -kInf, lowest = kInf, worst = 0;
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Step();
        highest = std::max(highest, bob->Position().y);
        lowest = std::min(lowest, bob->Position().y);
        worst = std::max(worst, std::fabs(Gap(bob, anchor) - 1.0f));
    }
    EXPECT_EQ(anchor->Position(), Vec3(0, 5, 0)) << "only the pinned body moves";
    EXPECT_LT(worst, 0.005f);
    EXPECT_LE(highest, 5.0f + 1e-3f);
    EXPECT_LT(lowest, 4.01f) << "it swung through the bottom";

    // The hook carried away by animation: the bob follows at the same distance.
    for (int frame = 0; frame < 60; ++frame) {
        // 0.05 a frame is 3 units a second. The transform is set before the step, so the joint has
        // to catch up within the same frame.
        anchor->GetTransform().SetPosition({0.05f * static_cast<float>(frame), 5, 0});
        runtime.Step();
        ASSERT_NEAR(Gap(bob, anchor), 1.0f, 0.005f);
    }
}

TEST_F(RigidBodyTest, JointBetweenSpinningBodiesNeverAddsEnergy) {
    // Without gravity there is no height energy to account for, and the bodies stay clear of the
    // ground.
    PhysicsSystem::gravity = Vec3::Zero();
    RigidBody* a = Body("A", {0, 5, 0});
    RigidBody* b = Join(Body("B", {1.5f, 5, 0}), a);
    b->mass = 2;
    a->SetVelocity({0, 0, 2});
    b->SetVelocity({1, 0, -1});
    // Counts straight-line motion only; the circling of the two bodies around each other is
    // contained in it.
    auto energy = [&] {
        return 0.5f * (a->mass * a->Velocity().SqrLength() + b->mass * b->Velocity().SqrLength());
    };
    // B starts by moving away from A along the joint at speed 1. The joint takes that part out
    // here, so the baseline is measured after this frame.
    runtime.Step();
    const float start = energy();
    for (int frame = 0; frame < 120; ++frame) {
        runtime.Step();
        ASSERT_LE(energy(), start * (1 + 1e-5f)) << frame;
        ASSERT_NEAR(Gap(a, b), 1.5f, 0.005f) << frame;
    }
    // A joint that simply braked both bodies would also never add energy; this rules it out.
    EXPECT_GT(energy(), 0.5f * start) << "still spinning";
}

struct Degenerate {
    const char* name;
    std::function<void(RigidBody&, RigidBody&)> setup; // the body, and a second one by it
};

TEST_F(RigidBodyTest, DegenerateValuesNeverMakeThePoseNonFinite) {
    const float big = FLT_MAX;
    const Degenerate cases[] = {
        {"mass 0",
         [](RigidBody& b, RigidBody&) {
             // The impulse matters as much as the mass, since it is what divides by it.
             b.mass = 0, b.AddImpulse({1, 5, 1});
         }},
        {"radius 0", [](RigidBody& b, RigidBody&) { b.radius = 0; }},
        {"negative radius", [](RigidBody& b, RigidBody&) { b.radius = -3; }},
        {"NaN designer values",
         [](RigidBody& b, RigidBody&) {
             b.mass = b.drag = b.angularDrag = b.radius = b.bounciness = b.friction = kNaN;
             b.AddImpulse({1, 1, 1});
         }},
        {"infinite values",
         [](RigidBody& b, RigidBody&) {
             b.mass = b.drag = b.angularDrag = b.radius = b.bounciness = b.friction = kInf;
             b.AddImpulse({1, 1, 1});
         }},
        {"huge impulse",
         [](RigidBody& b, RigidBody&) {
             // The values are finite, but their squares, 1e60, overflow a float, so a plain length
             // computation would give infinity.
             b.AddImpulse({1e30f, -1e30f, 1e30f});
         }},
        {"largest impulse on a tiny mass",
         [big](RigidBody& b, RigidBody&) {
             // Dividing the largest float by this mass overflows to infinity, and the second
             // impulse adds to whatever the first one left.
             b.mass = 1e-30f;
             b.AddImpulse({big, big, -big});
             b.AddImpulse({big, big, -big});
         }},
        {"non-finite impulse",
         [](RigidBody& b, RigidBody&) {
             // Two separate calls, so that infinity and NaN are each met alone.
             b.AddImpulse({kInf, 0, 0});
             b.AddImpulse({0, kNaN, 0});
         }},
        {"huge spin",
         [](RigidBody& b, RigidBody&) {
             b.SetAngularVelocity({1e30f, 2e30f, 0});
         }},
        {"NaN velocities",
         [](RigidBody& b, RigidBody&) {
             b.SetVelocity({kNaN, 0, 0});
             b.SetAngularVelocity({0, kNaN, 0});
         }},
        {"joint ends on one point",
         [](RigidBody& b, RigidBody& other) {
             // With both ends on one point the joint has length zero and no direction to pull
             // along.
             other.GetTransform().SetPosition(b.Position());
             other.SetKinematic(false);
             b.connectedBody = &other;
             // Body() had already released this one, so it is made kinematic and released again
             // with the joint in place.
             b.SetKinematic(true);
             b.SetKinematic(false);
         }},
        {"joint to itself", [](RigidBody& b, RigidBody&) { b.connectedBody = &b; }},
        {"huge impulse on a joint",
         [big](RigidBody& b, RigidBody& other) {
             other.SetKinematic(false);
             b.connectedBody = &other;
             b.SetKinematic(true);
             b.SetKinematic(false);
             // The two ends are driven apart in x with the largest float, so their difference
             // overflows too.
             b.AddImpulse({big, 0, big});
             other.AddImpulse({-big, big, 0});
         }},
    };
    for (const Degenerate& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody* body = Body("Odd", {0, 3, 0});
        RigidBody* other = Kinematic("Other", {0.5f, 3, 0});
        c.setup(*body, *other);
        for (int frame = 0; frame < 240; ++frame) {
            runtime.Step();
            // The second body is checked as well, because a joint could carry a bad value over to
            // it.
            for (RigidBody* b : {body, other}) {
                const Quat q = b->GetTransform().Rotation();
                ASSERT_TRUE(Finite(b->Position()) && Finite(b->Velocity()) &&
                            Finite(b->AngularVelocity()))
                    << frame;
                // One NaN or infinity makes the whole sum non-finite, so a single test covers all
                // four components.
                ASSERT_TRUE(std::isfinite(q.x + q.y + q.z + q.w)) << frame;
                // The ground holds at height 0 even when the radius is NaN, infinite or negative.
                ASSERT_GE(b->Position().y, -1e-5f) << frame;
                ASSERT_LE(b->Velocity().Length(), RigidBody::kMaxSpeed * 1.0001f);
                ASSERT_LE(b->AngularVelocity().Length(), RigidBody::kMaxAngularSpeed * 1.0001f);
            }
        }
        scene.DestroyImmediate(&body->Owner());
        scene.DestroyImmediate(&other->Owner());
    }
}

TEST_F(RigidBodyTest, BodiesDestroyedMidRunAreDroppedSafely) {
    RigidBody* torso = Body("Torso", {0, 8, 0});
    // Arm and hand are both children of the torso, but the hand is joined to the arm. Destroying
    // the arm therefore cuts the joint and leaves the hand alive.
    RigidBody* arm = Join(Body("Arm", {0.5f, 8, 0}, &torso->GetTransform()), torso);
    RigidBody* hand = Join(Body("Hand", {1, 8, 0}, &torso->GetTransform()), arm);
    RigidBody* bystander = Body("Bystander", {5, 8, 0});
    auto* hook = scene.CreateObject("Hook")->AddComponent<AfterFrameAction>();
    runtime.Step(10);

    // Gone in the frame's last hooks, right before the physics step: its partner falls free.
    hook->action = [&] { scene.DestroyImmediate(&arm->Owner()); };
    const float handY = hand->Position().y;
    runtime.Step();
    // Taken while the hand still exists; once the torso is destroyed, the raw pointer may no
    // longer be used.
    const Handle<RigidBody> handHandle = hand;
    EXPECT_LT(hand->Position().y, handY);
    runtime.Step(10);
    // 10 + 1 + 10 = 21 frames of undisturbed fall, about -3.43.
    EXPECT_NEAR(hand->Velocity().y, -kG * 21.0f / 60.0f, 1e-3f) << "falling free";

    // A deferred destruction of the parent: both go at the end of the frame, after the step.
    hook->action = [&] { scene.Destroy(&torso->Owner()); };
    runtime.Step();
    EXPECT_FALSE(handHandle);
    runtime.Step(10);
    // Eleven more frames make 32, about -5.23. The bystander must not notice that the others are
    // gone, and it is still in the air after falling about 1.4 from height 8.
    EXPECT_NEAR(bystander->Velocity().y, -kG * 32.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(Finite(bystander->Position()));
}

TEST_F(RigidBodyTest, BodiesOfOtherScenesAreSkipped) {
    Scene other(runtime.GetClock());
    SceneObject* object = other.CreateObject("Elsewhere");
    object->GetTransform().SetPosition({0, 5, 0});
    auto* body = object->AddComponent<RigidBody>();
    body->SetKinematic(false);
    runtime.Step(10);
    EXPECT_EQ(body->Position(), Vec3(0, 5, 0));
    // Stepping the other scene directly does move the body, which shows that it stood still
    // because of its scene and not because of its setup.
    physics.Step(other, runtime.GetClock());
    EXPECT_LT(body->Position().y, 5.0f);
}

TEST_F(RigidBodyTest, TimeScaleZeroFreezesEveryBody) {
    RigidBody* anchor = Kinematic("Hook", {0, 5, 0});
    RigidBody* bob = Join(Body("Bob", {1, 5, 0}), anchor);
    RigidBody* spinner = Body("Spinner", {3, 5, 0});
    spinner->SetVelocity({1, 2, 0});
    spinner->SetAngularVelocity({0, 5, 0});
    runtime.Step(5);
    runtime.GetClock().SetTimeScale(0);
    const Vec3 bobAt = bob->Position(), spinnerAt = spinner->Position();
    const Quat spun = spinner->GetTransform().Rotation();
    // Velocity has to survive the freeze unchanged, or the motion could not resume when the time
    // scale returns to 1.
    const Vec3 velocity = spinner->Velocity();
    runtime.Step(60);
    EXPECT_EQ(bob->Position(), bobAt);
    EXPECT_EQ(spinner->Position(), spinnerAt);
    EXPECT_EQ(spinner->GetTransform().Rotation(), spun);
    EXPECT_EQ(spinner->Velocity(), velocity);
    runtime.GetClock().SetTimeScale(1);
    runtime.Step();
    EXPECT_NE(spinner->Position(), spinnerAt);
}

struct Frames {
    std::vector<std::int64_t> ns;
    int substeps;
};

TEST_F(RigidBodyTest, FrameTimeIsSimulatedInFixedCappedSubsteps) {
    constexpr std::int64_t kMs = Clock::kNsPerMs;
    // A substep is about 8.33 ms, and unused time carries over: two frames of 4.17 ms make one
    // substep, and 30 ms makes three with 5 ms left. A 100 ms frame would be worth twelve but is
    // capped at four, and the empty frame in the last case shows that the excess is dropped.
    const Frames cases[] = {
        {{16'666'667}, 2},
        {{4'166'667, 4'166'667}, 1},
        {{10 * kMs, 10 * kMs, 10 * kMs}, 3},
        {{25 * kMs, 25 * kMs}, 6},
        {{100 * kMs}, 4},
        {{1000 * kMs, 0}, 4},
    };
    for (const Frames& c : cases) {
        runtime.Frame(1000 * kMs); // a capped frame leaves no time owed to the case
        RigidBody* body = Body("Body", {0, 5, 0});
        body->useGravity = false;
        body->SetVelocity({1, 0, 0});
        for (std::int64_t ns : c.ns)
            runtime.Frame(ns);
        // At a speed of 1 the distance travelled equals the simulated time, so x reveals the
        // number of substeps.
        EXPECT_NEAR(body->Position().x, static_cast<float>(c.substeps) * PhysicsSystem::kSubstep,
                    1e-6f)
            << c.substeps;
        scene.DestroyImmediate(&body->Owner());
    }
}

TEST_F(RigidBodyTest, SteppingAllocatesNothing) {
    RigidBody* torso = Kinematic("Torso", {0, 4, 0});
    std::vector<RigidBody*> bodies{torso};
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 0.6f;
        bodies.push_back(Join(Kinematic("Limb", {0.4f * std::cos(a), 4 + 0.4f * std::sin(a), 0},
                                        &torso->GetTransform()),
                              torso));
    }
    for (int i = 0; i < 5; ++i)
        bodies.push_back(Kinematic("Crown", {static_cast<float>(i), 2, 1}));
    // Kept out of the list, so the loop below does not release it and it stays kinematic.
    RigidBody* pin = Kinematic("Hook", {0, 6, 3});
    bodies.push_back(Join(Kinematic("Bob", {1, 6, 3}), pin));
    for (RigidBody* body : bodies)
        body->SetKinematic(false);
    // Runs before the window opens, so whatever the first frames allocate is not counted.
    runtime.Step(2);

    const Clock& clock = runtime.GetClock(); // holds a 1/60 s frame
    AllocationWindow window;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 590)
            torso->AddImpulse({0, 200, 5}); // wakes the sleeping ragdoll
        // Moving the hook keeps the joint to the bob at work through all 600 frames.
        pin->GetTransform().SetPosition({0.01f * static_cast<float>(frame), 6, 3});
        // Calls the physics step alone, so allocations made elsewhere in a frame do not count.
        physics.Step(scene, clock);
    }
    EXPECT_EQ(window.Close(), 0);
    EXPECT_GT(torso->Position().y, 0.5f) << "it did work: the ragdoll was thrown up again";
    // Index 11 is the first crown, after the torso and ten limbs.
    EXPECT_TRUE(bodies[11]->IsSleeping()) << "and the crowns came to rest";
}

} // namespace
} // namespace engine::testing

/*
 * Checks how a bridge is started, stretched, connected, dropped and removed, whether a finger
 * drags it out or a call lays it between two pins. Pointer input goes into a BridgeWorld, a Step
 * lets the connector act on it, and the test then reads the outcome from the recorded connections,
 * the wire count and the connector's own state. Order matters: pins are delivered and the stage
 * set to Game before a press, and a press needs its own Step before the drag exists. Other tests
 * call the nearest-pin, alignment and tracing helpers directly, with no drag.
 */
#include "game/bridge/BridgeConnector.h"

#include "engine/math/MathUtil.h"
#include "game/bridge/Wire.h"
#include "tests/game/bridge/BridgeWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace game::testing {
namespace {

using engine::Vec3;

// Default tolerance for positions and rope lengths; the end held under the finger is compared with
// a looser 1e-2.
constexpr float kEps = 1e-3f;

// Compares axis by axis with non-fatal checks, so a failure names the axis and the other two are
// still reported.
void ExpectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class BridgeConnectorTest : public ::testing::Test {
protected:
    // Game has to be set here because a drag starts in no other stage state. Tests on this fixture
    // add more pins afterwards without calling DeliverPins again.
    void SetUp() override {
        hero = world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
        world.DeliverPins();
        world.SetStage(StageState::Game);
    }
    // The drag left nothing behind: no bridge, nothing connected, the hero's pin still the last.
    void ExpectNothingLaid() {
        EXPECT_EQ(world.connector->Current(), nullptr);
        EXPECT_EQ(world.connector->StartPin(), nullptr);
        EXPECT_EQ(world.WireCount(), 0);
        EXPECT_TRUE(world.connections.empty());
        EXPECT_TRUE(world.connector->CreatedWires().empty());
        // Callers set LastConnectedPin to hero before the drag, so this shows that the abandoned
        // drag did not overwrite it.
        EXPECT_EQ(world.connector->LastConnectedPin, hero);
    }

    BridgeWorld world;
    PinPoint* hero = nullptr;
};

// The release lands 0.1 from the hero's own pin and 3.9 from the other one, so there is no foreign
// pin in reach to connect to.
TEST_F(BridgeConnectorTest, PressAndReleaseOnTheHeroPinDropsTheBridgeQuietly) {
    world.AddPin({4, 0, 0}); // far from the release point
    world.connector->LastConnectedPin = hero;

    world.Press({0.1f, 0, 0});
    world.Step();
    ASSERT_NE(world.connector->Current(), nullptr) << "a press on the hero's pin starts a drag";
    EXPECT_EQ(world.connector->StartPin(), hero);
    world.Release({0.1f, 0, 0});
    world.Step(2);

    ExpectNothingLaid();
}

// The finger is lifted 0.2 past the target's centre, which shows that a release only has to be
// near a pin, and that the end then moves from the finger to the rim.
TEST_F(BridgeConnectorTest, ReleaseOverAForeignPinConnectsAndKeepsTheBridge) {
    PinPoint* target = world.AddPin({3, 0, 1});
    world.Drag({0, 0, 0}, {3.2f, 0, 1});

    ASSERT_EQ(world.connections.size(), 1u);
    const Connection& c = world.connections[0];
    EXPECT_EQ(c.from, hero);
    EXPECT_EQ(c.to, target);
    EXPECT_EQ(c.lastConnectedAtRaise, target) << "set before the handlers run";
    ASSERT_NE(c.chain, nullptr);
    ASSERT_EQ(world.connector->CreatedWires().size(), 1u);
    Wire* wire = world.connector->CreatedWires()[0].Get();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->Chain(), c.chain);

    // The first end faces where the finger was last held; the second snaps to the target's
    // rim, facing the start pin; both at trace height.
    const Vec3 toFinger = Vec3{3.2f, 0, 1}.Normalized();
    // The two directions differ on purpose: at the rim radius of 0.5, facing (3.2, 0, 1) instead
    // of (3, 0, 1) shifts the end by about 0.009 in z, nine times kEps, so mixing them up would
    // fail.
    const Vec3 toTarget = Vec3{3, 0, 1}.Normalized();
    ExpectNear(wire->_point1->Position(), Vec3{0, BridgeWorld::kTraceY, 0} + toFinger * 0.5f);
    ExpectNear(wire->_point2->Position(), Vec3{3, BridgeWorld::kTraceY, 1} - toTarget * 0.5f);
    // The rope's length is derived from the snapped ends, not from the longer stretch to the
    // finger: their straight distance times the wire's own coefficient.
    EXPECT_NEAR(wire->_rope->RestLength(),
                Vec3::Distance(wire->_point1->Position(), wire->_point2->Position()) *
                    wire->_bonusLengthCoeff,
                kEps);
}

// A handler that fails while the bridge is announced.
struct ThrowingHandler {
    BridgeConnector* connector;
    Wire* currentAtRaise = nullptr;
    std::size_t keptAtRaise = 0;
    // The connector's state is copied before the throw, so the test can check afterwards what a
    // handler sees at the moment of the event.
    void Connected(PinPoint*, PinPoint*, engine::RopeChain*) {
        currentAtRaise = connector->Current();
        keptAtRaise = connector->CreatedWires().size();
        throw std::runtime_error("handler failed");
    }
};

TEST_F(BridgeConnectorTest, AHandlerThatThrowsLeavesNoDragBehind) {
    PinPoint* target = world.AddPin({3, 0, 1});
    // A second pin for the later drag to end on: if the first drag had survived the exception, it
    // would have somewhere to connect.
    world.AddPin({-3, 0, 1});
    ThrowingHandler handler{world.connector};
    EventsManager::OnPointsConnected.Subscribe(&handler, &ThrowingHandler::Connected);
    world.Drag({0, 0, 0}, {3, 0, 1});
    // The handler lives on the stack and is subscribed by address, so it must be removed before
    // the test returns. A fatal ASSERT placed above this line would return early and leave a
    // dangling subscriber.
    EventsManager::OnPointsConnected.Unsubscribe(&handler, &ThrowingHandler::Connected);

    // The connection is still recorded although a handler threw; the exception ends up in the log
    // and does not come out of Drag.
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, target);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 1);
    // The drag was over and the bridge kept before any handler ran.
    EXPECT_EQ(handler.currentAtRaise, nullptr);
    // Since keptAtRaise starts at 0, a value of 1 also proves that the handler ran; currentAtRaise
    // starts as null and could not show that by itself.
    EXPECT_EQ(handler.keptAtRaise, 1u);
    EXPECT_EQ(world.connector->Current(), nullptr);
    EXPECT_EQ(world.connector->StartPin(), nullptr);
    ASSERT_EQ(world.connector->CreatedWires().size(), 1u);
    Wire* bridge = world.connector->CreatedWires()[0].Get();
    ASSERT_NE(bridge, nullptr);
    // Remembered before the next touch, so a finished bridge that still followed the finger would
    // be noticed.
    const Vec3 end = bridge->_point2->Position();

    // The next touch, away from the hero's pin, drags nothing and connects nothing.
    world.Drag({3, 0, 1}, {-3, 0, 1});
    EXPECT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connector->CreatedWires().size(), 1u);
    EXPECT_EQ(world.WireCount(), 1);
    ExpectNear(bridge->_point2->Position(), end);
}

TEST_F(BridgeConnectorTest, OfTwoPinsInReachTheNearerIn3DWinsAndTiesGoToTheEarlier) {
    // Both within reach of the release point (2, 0, 0); the first stands higher, so it is
    // farther in 3D though nearer on the plane.
    PinPoint* high = world.AddPin({2.2f, 2.0f, 0});
    // On the plane, high is 0.2 from the release point and low is 0.4. With height counted, high
    // is sqrt(0.2² + 2²), about 2.01 away, so low wins.
    PinPoint* low = world.AddPin({1.6f, 0, 0});
    world.Drag({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, low);
    (void)high;
}

// Both pins are exactly 0.5 from the query point, and 0.5 has an exact float value, so this is a
// true tie that only list order can decide.
TEST_F(BridgeConnectorTest, AtEqualDistanceTheEarlierPinInTheListWins) {
    PinPoint* first = world.AddPin({3, 0, 0.5f});
    world.AddPin({3, 0, -0.5f});
    const std::array<PinOwnerType, 1> foreign{PinOwnerType::Foreign};
    EXPECT_EQ(world.connector->GetNearest({3, 0, 0}, 1.0f, foreign), first);
}

TEST_F(BridgeConnectorTest, GetNearestRules) {
    PinPoint* edge = world.AddPin({5, 0, 0});
    PinPoint* owned = world.AddPin({0, 0, 5}, PinOwnerType::Hero);
    const std::array<PinOwnerType, 1> foreign{PinOwnerType::Foreign};
    const std::array<PinOwnerType, 0> any{};

    // Exactly at the radius counts as inside; just beyond does not. The height of p is ignored.
    EXPECT_EQ(world.connector->GetNearest({4, 7, 0}, 1.0f, foreign), edge);
    // The distance is 5 - 3.99 = 1.01, just over the radius; x = 4 above gave exactly 1.
    EXPECT_EQ(world.connector->GetNearest({3.99f, 0, 0}, 1.0f, foreign), nullptr);
    // Owners filter; an empty list allows every owner.
    EXPECT_EQ(world.connector->GetNearest({0, 0, 5}, 1.0f, foreign), nullptr);
    EXPECT_EQ(world.connector->GetNearest({0, 0, 5}, 1.0f, any), owned);
    // A destroyed pin in the list is skipped.
    world.scene().DestroyImmediate(&edge->Owner());
    // The other pins cannot answer in its place: the hero's is 5 away and the owned one about 7,
    // both outside the radius of 1.
    EXPECT_EQ(world.connector->GetNearest({5, 0, 0}, 1.0f, any), nullptr);
}

TEST_F(BridgeConnectorTest, NoDragStartsOutsideGame) {
    world.AddPin({3, 0, 0});
    for (StageState state :
         {StageState::Pause, StageState::Wait, StageState::Win, StageState::Lose}) {
        world.SetStage(state);
        world.Press({0, 0, 0});
        world.Step();
        EXPECT_EQ(world.connector->Current(), nullptr) << static_cast<int>(state);
        // Lifting the finger and stepping ends the touch, so the next state begins with a fresh
        // press.
        world.Release({3, 0, 0});
        world.Step();
    }
    EXPECT_TRUE(world.connections.empty());
    EXPECT_EQ(world.WireCount(), 0);
}

TEST_F(BridgeConnectorTest, ADragUnderWayStillConnectsAfterTheStateLeavesGame) {
    PinPoint* target = world.AddPin({3, 0, 0});
    world.Press({0, 0, 0});
    // This frame starts the drag while the stage is still Game. Without it the press would first
    // be seen in Pause and nothing would start.
    world.Step();
    world.SetStage(StageState::Pause);
    world.Move({3, 0, 0});
    world.Step();
    world.Release({3, 0, 0});
    world.Step();
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, target);
}

// Uses a plain TEST because the fixture would set the Game state. The pins and the drag are
// otherwise valid, so the missing state is what stops the bridge.
TEST(BridgeConnectorStateTest, NoDragStartsBeforeAnyStageState) {
    BridgeWorld world;
    world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
    world.AddPin({3, 0, 0});
    world.DeliverPins();
    world.Drag({0, 0, 0}, {3, 0, 0});
    EXPECT_FALSE(world.connector->IfEnabled());
    EXPECT_TRUE(world.connections.empty());
    EXPECT_EQ(world.WireCount(), 0);
}

TEST_F(BridgeConnectorTest, ALiftAndANewPressInOneFrameLeaveNoStrayBridge) {
    world.AddPin({3, 0, 0});
    world.Press({0, 0, 0});
    world.Step();
    world.Move({1.5f, 0, 0});
    world.Step();
    ASSERT_NE(world.connector->Current(), nullptr);
    // The finger lifts mid-way and taps the hero's pin again before the next frame.
    world.Release({1.5f, 0, 0});
    // There is no Step between the release and this press, so the connector meets both in the same
    // frame. The first lift is 1.5 from either pin and connects nothing; the wire count at the end
    // shows that its bridge is gone too.
    world.Press({0, 0, 0});
    world.Step();
    world.Release({0, 0, 0});
    world.Step(2);
    EXPECT_EQ(world.connector->Current(), nullptr);
    EXPECT_TRUE(world.connections.empty());
    EXPECT_EQ(world.WireCount(), 0);
}

TEST_F(BridgeConnectorTest, BothEndsAreLiftedByTheBridgeHeight) {
    constexpr float kLift = 0.2f;
    world.connector->_bridgeHeightDelta = kLift;
    PinPoint* target = world.AddPin({0, 0, 3});
    PinPoint* far = world.AddPin({4, 0, 0});

    world.Drag({0, 0, 0}, {0, 0, 3});
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, target);
    world.connector->ConnectPinsWithBridge(hero, far, 0.1f);
    // Twice the 0.1 s growth time, so the scripted bridge has finished before its ends are read.
    world.StepSeconds(0.2);

    ASSERT_EQ(world.connector->CreatedWires().size(), 2u);
    const Wire* dragged = world.connector->CreatedWires()[0].Get();
    const Wire* scripted = world.connector->CreatedWires()[1].Get();
    const float y = BridgeWorld::kTraceY + kLift;
    ExpectNear(dragged->_point1->Position(), {0, y, 0.5f});
    ExpectNear(dragged->_point2->Position(), {0, y, 2.5f});
    ExpectNear(scripted->_point1->Position(), {0.5f, y, 0});
    ExpectNear(scripted->_point2->Position(), {3.5f, y, 0});
    // Rim to rim the span is 3.5 - 0.5 = 3.0, and lifting both ends equally leaves it unchanged.
    EXPECT_NEAR(scripted->_rope->RestLength(), 3.0f * scripted->_bonusLengthCoeff, kEps);
}

TEST_F(BridgeConnectorTest, PressAwayFromTheHeroPinStartsNothing) {
    world.AddPin({3, 0, 0});
    world.Press({1.8f, 0, 0}); // beyond the reach of the hero's pin
    world.Step();
    EXPECT_EQ(world.connector->Current(), nullptr);
    // A press on a foreign pin is no start either.
    world.Release({1.8f, 0, 0});
    world.Step();
    world.Press({3, 0, 0});
    world.Step();
    EXPECT_EQ(world.connector->Current(), nullptr);
}

TEST_F(BridgeConnectorTest, HoldSlidesTheFirstEndAlongTheRimAndTheSecondFollows) {
    world.Press({0, 0, 0.2f});
    world.Step();
    Wire* wire = world.connector->Current();
    ASSERT_NE(wire, nullptr);
    world.Move({-2, 0, 0});
    world.Step();
    ExpectNear(wire->_point1->Position(), {-0.5f, BridgeWorld::kTraceY, 0});
    // With no foreign pin near (-2, 0, 0), the second end stays under the finger instead of
    // snapping to a rim.
    ExpectNear(wire->_point2->Position(), {-2, BridgeWorld::kTraceY, 0}, 1e-2f);
    world.Move({0, 0, 2});
    world.Step();
    ExpectNear(wire->_point1->Position(), {0, BridgeWorld::kTraceY, 0.5f});
}

TEST_F(BridgeConnectorTest, AlignPointFacesTheDirectionAtTraceHeight) {
    // Height is discarded before normalising: (0, 5, 3) becomes (0, 0, 1), times the radius 0.5.
    // Keeping the 5 would give a z of only about 0.26.
    ExpectNear(world.connector->AlignPoint(*hero, {0, 5, 3}), {0, BridgeWorld::kTraceY, 0.5f});
    // Straight above the centre: the centre itself.
    ExpectNear(world.connector->AlignPoint(*hero, {0, 9, 0}), {0, BridgeWorld::kTraceY, 0});
    // The overload for a bare point has no rim to move to; it keeps x and z and replaces the
    // height.
    ExpectNear(world.connector->AlignPoint(Vec3{1, 7, 2}), {1, BridgeWorld::kTraceY, 2});
}

TEST_F(BridgeConnectorTest, TracePointMissingThePlaneGivesZero) {
    // A camera looking up at the sky never meets the plane in front of it.
    engine::Camera::Main()->GetTransform().SetRotation(engine::Quat::Euler(-60, 0, 0));
    ExpectNear(world.connector->TracePoint({540, 1900, 0}), {0, 0, 0});
}

TEST_F(BridgeConnectorTest, ScriptedBridgeGrowsThenConnectsAndCallsBack) {
    PinPoint* far = world.AddPin({4, 0, 0});
    int completions = 0;
    world.SetStage(StageState::Pause); // not gated by the drag flag
    world.connector->ConnectPinsWithBridge(hero, far, 0.5f, [&] {
        EXPECT_EQ(world.connections.size(), 1u) << "the event comes before the callback";
        ++completions;
    });
    ASSERT_EQ(world.connector->CreatedWires().size(), 1u) << "kept at once";
    Wire* wire = world.connector->CreatedWires()[0].Get();
    world.StepSeconds(0.25);
    EXPECT_TRUE(world.connections.empty());
    const float halfway = wire->_rope->RestLength();
    EXPECT_GT(halfway, 0.5f);
    // Brings the total to 0.55 s, past the 0.5 s growth time, so the connection has been raised by
    // now.
    world.StepSeconds(0.3);

    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].from, hero);
    EXPECT_EQ(world.connections[0].to, far);
    EXPECT_EQ(world.connections[0].lastConnectedAtRaise, far);
    EXPECT_EQ(world.connections[0].chain, wire->Chain());
    EXPECT_EQ(completions, 1);
    ExpectNear(wire->_point1->Position(), {0.5f, BridgeWorld::kTraceY, 0});
    ExpectNear(wire->_point2->Position(), {3.5f, BridgeWorld::kTraceY, 0});
    EXPECT_GT(wire->_rope->RestLength(), halfway);

    // Without a callback the event alone.
    world.connector->ConnectPinsWithBridge(far, hero, 0.1f);
    world.StepSeconds(0.2);
    EXPECT_EQ(world.connections.size(), 2u);
    // The last connected pin follows the second argument, so a bridge laid back from far makes it
    // the hero's pin again.
    EXPECT_EQ(world.connector->LastConnectedPin, hero);
}

TEST(BridgeConnectorScriptTest, AScriptedBridgeThatLosesAPartOnTheWayRaisesNothing) {
    enum class Gone { Bridge, StartPin, TargetPin };
    for (Gone gone : {Gone::Bridge, Gone::StartPin, Gone::TargetPin}) {
        SCOPED_TRACE(static_cast<int>(gone));
        // Each case gets a fresh world, because the destroyed part would be missing from the next
        // one.
        BridgeWorld world;
        PinPoint* from = world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
        PinPoint* to = world.AddPin({4, 0, 0});
        world.DeliverPins();
        int completions = 0;
        world.connector->ConnectPinsWithBridge(from, to, 0.5f, [&] { ++completions; });
        world.StepSeconds(0.2);
        engine::SceneObject* doomed = gone == Gone::Bridge
                                          ? &world.connector->CreatedWires()[0]->Owner()
                                      : gone == Gone::StartPin ? &from->Owner()
                                                               : &to->Owner();
        world.scene().Destroy(doomed);
        // 1.2 s in total, well past the 0.5 s growth, so a late event or callback would have shown
        // up.
        world.StepSeconds(1.0);
        EXPECT_TRUE(world.connections.empty());
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(BridgeConnectorTest, RemoveAllBridgesEmptiesTheListEvenWithBridgesAlreadyGone) {
    PinPoint* a = world.AddPin({3, 0, 0});
    PinPoint* b = world.AddPin({-3, 0, 0});
    world.connector->ConnectPinsWithBridge(hero, a, 0.1f);
    world.connector->ConnectPinsWithBridge(hero, b, 0.1f);
    world.StepSeconds(0.2);
    ASSERT_EQ(world.connector->CreatedWires().size(), 2u);
    world.scene().Destroy(&world.connector->CreatedWires()[0]->Owner());
    world.Step();

    // The latest bridge ended at b, so a is a distinct value that shows RemoveAllBridges leaves
    // this field alone.
    world.connector->LastConnectedPin = a;
    world.connector->RemoveAllBridges();
    world.Step();
    EXPECT_TRUE(world.connector->CreatedWires().empty());
    EXPECT_EQ(world.WireCount(), 0);
    EXPECT_EQ(world.connector->LastConnectedPin, a);
}

TEST_F(BridgeConnectorTest, TheBridgeLinksRunFromTheStartPinToTheTargetAboveTheFloor) {
    PinPoint* target = world.AddPin({0, 0, 4});
    world.Drag({0, 0, 0}, {0, 0, 4});
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, target);
    world.StepSeconds(1.0); // let the rope settle into its sag
    const engine::RopeChain* chain = world.connections[0].chain;
    ASSERT_GT(chain->ActiveLinkCount(), 4);
    // Lies before the start pin at z = 0, so the first link passes and the strict comparison then
    // checks only the order among links.
    float lastZ = -1;
    for (int i = 0; i < chain->ActiveLinkCount(); ++i) {
        const engine::SceneObject* link = chain->Links()[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->ActiveInHierarchy());
        const Vec3 p = link->GetTransform().Position();
        EXPECT_GE(p.y, chain->FloorHeight() - 1e-4f) << "link " << i;
        EXPECT_GT(p.z, lastZ) << "link " << i << " is out of order";
        lastZ = p.z;
    }
    EXPECT_NEAR(chain->FloorHeight(), scene::kBridgeFloorHeight, 1e-5f);
}

TEST_F(BridgeConnectorTest, ANewBridgeStartsBetweenItsEndsNotWhereTheTemplateWas) {
    const Vec3 a{5, BridgeWorld::kTraceY, 6};
    const Vec3 b{5, BridgeWorld::kTraceY, 9};
    Wire* wire = world.connector->CreateWire(a, b);
    ASSERT_NE(wire, nullptr);
    ASSERT_GT(wire->_rope->ParticleCount(), 2);
    // No Step has run since CreateWire, so these are the positions it set itself, before any
    // simulation.
    for (int i = 0; i < wire->_rope->ParticleCount(); ++i) {
        const Vec3 p = wire->_rope->Particle(i);
        EXPECT_NEAR(p.x, 5, kEps) << i;
        EXPECT_GE(p.z, 6 - kEps) << i;
        EXPECT_LE(p.z, 9 + kEps) << i;
    }
}

TEST_F(BridgeConnectorTest, ADragWhoseStartPinVanishesIsDropped) {
    world.Press({0, 0, 0});
    world.Step();
    ASSERT_NE(world.connector->Current(), nullptr);
    // Destroyed in mid-drag with the finger still down: the bridge must go without a release. The
    // hero pointer is invalid from here on.
    world.scene().DestroyImmediate(&hero->Owner());
    world.Move({1, 0, 0});
    world.Step(2);
    EXPECT_EQ(world.connector->Current(), nullptr);
    EXPECT_EQ(world.WireCount(), 0);
}

// Counts the drops the presentation would show and sound.
struct DropCounter {
    DropCounter() { BridgeConnector::OnBridgeDropped.Subscribe(this, &DropCounter::Dropped); }
    // The event is a static member and outlives the test, so the counter has to unsubscribe before
    // its address becomes invalid.
    ~DropCounter() { BridgeConnector::OnBridgeDropped.Unsubscribe(this, &DropCounter::Dropped); }
    // The subscription is tied to this address; a copy would count nothing, yet its destructor
    // would try to unsubscribe.
    DropCounter(const DropCounter&) = delete;
    DropCounter& operator=(const DropCounter&) = delete;
    void Dropped(Wire&) { ++drops; }
    int drops = 0;
};

TEST_F(BridgeConnectorTest, AFingerTakenByTheSystemEndsTheDragQuietly) {
    PinPoint* target = world.AddPin({3, 0, 1});
    world.connector->LastConnectedPin = hero;
    DropCounter counter;

    world.pointer.TouchBegin(1, world.Screen({0, 0, 0}));
    world.Step();
    world.pointer.TouchMove(1, world.Screen({3, 0, 1}));
    world.Step();
    ASSERT_EQ(world.connector->DragTarget(), target) << "a release here would connect";
    // The position is the one where a release would connect, so only the cancel itself can account
    // for the missing connection.
    world.pointer.TouchCancel(1, world.Screen({3, 0, 1}));
    world.Step(2);

    ExpectNothingLaid();
    EXPECT_EQ(counter.drops, 0);

    // A cancel and a new press in one frame: the old bridge goes, the new drag connects.
    world.pointer.TouchBegin(2, world.Screen({0, 0, 0}));
    world.Step();
    world.pointer.TouchCancel(2, world.Screen({1, 0, 0}));
    world.pointer.TouchBegin(2, world.Screen({0, 0, 0}));
    world.Step();
    // The one wire belongs to the new drag; the cancelled one was removed within the same frame.
    EXPECT_EQ(world.WireCount(), 1);
    world.pointer.TouchMove(2, world.Screen({3, 0, 1}));
    world.Step();
    world.pointer.TouchEnd(2, world.Screen({3, 0, 1}));
    world.Step();
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_EQ(world.connections[0].to, target);
    EXPECT_EQ(world.WireCount(), 1);
    EXPECT_EQ(counter.drops, 0);
}

} // namespace
} // namespace game::testing

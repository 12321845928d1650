#include "RopeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine::testing {
namespace {

using RopeTest = RopeFixture;

float LowestY(const Rope& rope) {
    float lowest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < rope.ParticleCount(); ++i)
        lowest = std::min(lowest, rope.Particle(i).y);
    return lowest;
}

float LengthAlong(const Rope& rope) {
    float length = 0;
    for (int i = 0; i + 1 < rope.ParticleCount(); ++i)
        length += Vec3::Distance(rope.Particle(i), rope.Particle(i + 1));
    return length;
}

// A rope between pins 4 apart, left 20 s to come to rest.
TEST_F(RopeTest, SlackRopeSettlesIntoASagWithItsEndsOnTheAnchors) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    ASSERT_EQ(b.rope->ActiveSegments(), 20);
    runtime.Step(1200);
    const Rope& rope = *b.rope;

    EXPECT_EQ(rope.Particle(0), b.start->Position());
    EXPECT_EQ(rope.Particle(20), b.end->Position());
    EXPECT_LT(MotionInOneFrame(rope), 1e-3f);
    // A hanging chain of length 5 over a span of 4 sags about 1.3 at its middle; stretched
    // taut into a V it could not go below 1.5.
    EXPECT_NEAR(rope.Particle(10).y, 5.0f - 1.3f, 0.15f);
    EXPECT_GE(LowestY(rope), 5.0f - 1.5f);
    EXPECT_NEAR(LengthAlong(rope), 5.0f, 0.1f);
    for (int i = 0; i <= 20; ++i) {
        // Hangs in its own plane, the same on both sides, points in order along the span.
        EXPECT_NEAR(rope.Particle(i).z, 0.0f, 1e-4f);
        EXPECT_NEAR(rope.Particle(i).y, rope.Particle(20 - i).y, 0.02f) << i;
        if (i > 0) {
            EXPECT_GT(rope.Particle(i).x, rope.Particle(i - 1).x) << i;
        }
    }
}

// The game's bridge proportions: 1.08 times as long as the gap. Passes that relax one segment
// at a time leave such a rope stretched by 0.5 to 1 % at rest, more the longer it is; solved
// along its whole length at once it holds its length.
TEST_F(RopeTest, BridgeHoldsItsLengthAtRestHoweverLong) {
    for (int segments : {25, 40, 65}) {
        SCOPED_TRACE(segments);
        const float rest = 0.25f * static_cast<float>(segments);
        Bridge b = MakeBridge({0, 5, 0}, {rest / 1.08f, 5, 0}, rest,
                              {.maxSegments = segments, .chain = false});
        b.rope->damping = 0.99f;
        runtime.Step(120);
        EXPECT_LT(std::abs(LengthAlong(*b.rope) - rest) / rest, 1e-4f);
        runtime.Step(120);
        EXPECT_LT(MotionInOneFrame(*b.rope), 1e-3f);
        scene.DestroyImmediate(b.object);
    }
}

// The largest share by which any segment is longer than its rest length.
float MostStretch(const Rope& rope) {
    const float rest = rope.RestLength() / static_cast<float>(rope.ActiveSegments());
    float most = 0;
    for (int i = 0; i + 1 < rope.ParticleCount(); ++i)
        most = std::max(most, Vec3::Distance(rope.Particle(i), rope.Particle(i + 1)) / rest - 1);
    return most;
}

std::vector<Vec3> Particles(const Rope& rope) {
    std::vector<Vec3> particles;
    for (int i = 0; i < rope.ParticleCount(); ++i)
        particles.push_back(rope.Particle(i));
    return particles;
}

// Ropes far longer than any bridge, laid out straight between their anchors and left to fall
// into their sag (tens of metres of rope fall for seconds at the speed the damping allows):
// each segment and the whole rope come to rest at their length. A step that leaves a little
// stretch over, at every substep, used to keep such ropes moving for good, with single segments
// 5 to 16 % long.
TEST_F(RopeTest, LongRopesComeToRestAtTheirLength) {
    struct Case {
        int segments;
        float lengthToGap;
    };
    const Case cases[] = {{200, 1.08f}, {400, 1.08f}, {96, 1.02f}, {400, 1.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.segments << " segments, " << c.lengthToGap);
        const float rest = 0.25f * static_cast<float>(c.segments);
        Bridge b = MakeBridge({0, 5, 0}, {rest / c.lengthToGap, 5, 0}, rest,
                              {.maxSegments = c.segments, .chain = false});
        b.rope->damping = 0.99f;
        runtime.Step(60 * 20);
        const std::vector<Vec3> before = Particles(*b.rope);
        runtime.Step(60 * 5);
        EXPECT_LT(MostStretch(*b.rope), 0.01f);
        EXPECT_LT(std::abs(LengthAlong(*b.rope) - rest) / rest, 1e-3f);
        float moved = 0;
        for (int i = 0; i < b.rope->ParticleCount(); ++i)
            moved = std::max(
                moved, Vec3::Distance(before[static_cast<std::size_t>(i)], b.rope->Particle(i)));
        EXPECT_LT(moved, 2e-3f);
        scene.DestroyImmediate(b.object);
    }
}

// A long rope at rest, its end yanked 3 m aside in one frame and then left alone: the passes
// one segment at a time cannot carry its weight, and used to keep it a few percent too long
// for good.
TEST_F(RopeTest, ALongRopeYankedAsideGetsBackToItsLength) {
    for (int segments : {300, 400}) {
        SCOPED_TRACE(segments);
        const float rest = 0.25f * static_cast<float>(segments);
        Bridge b = MakeBridge({0, 5, 0}, {rest / 1.08f, 5, 0}, rest,
                              {.maxSegments = segments, .chain = false});
        b.rope->damping = 0.99f;
        runtime.Step(60 * 10);
        b.end->SetPosition(b.end->Position() + Vec3{0, 0, 3});
        runtime.Step(60 * 10);
        ASSERT_TRUE(AllFinite(*b.rope));
        EXPECT_LT(MostStretch(*b.rope), 0.01f);
        EXPECT_LT(std::abs(LengthAlong(*b.rope) - rest) / rest, 1e-3f);
        scene.DestroyImmediate(b.object);
    }
}

// Shocks the one-step solve cannot take in one go: it hands them to the segment-by-segment
// passes, and once the rope is near its length again it holds it as before.
TEST_F(RopeTest, RopeRecoversItsLengthAfterAShock) {
    struct Case {
        const char* name;
        float gap;
        float shrinkTo; // new rest length, or 0 to keep it
        Vec3 endJump;   // the end anchor moves by this in one frame
        Vec3 endBack;   // and by this a second later
    };
    const Case cases[] = {
        {"shrunk by a third", 3.0f, 3.4f, {}, {}},
        {"end yanked sideways", 4.6f, 0, {0, 0, 1.5f}, {}},
        {"pulled taut, then let go", 4.6f, 0, {2.5f, 0, 0}, {-2.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge b = MakeBridge({0, 5, 0}, {c.gap, 5, 0}, 5.0f, {.chain = false});
        b.rope->damping = 0.99f;
        runtime.Step(120);
        if (c.shrinkTo > 0)
            b.cursor->SetLength(c.shrinkTo);
        b.end->SetPosition(b.end->Position() + c.endJump);
        for (int frame = 0; frame < 60; ++frame) {
            runtime.Step();
            ASSERT_TRUE(AllFinite(*b.rope)) << frame;
        }
        b.end->SetPosition(b.end->Position() + c.endBack);
        runtime.Step(180);
        ASSERT_TRUE(AllFinite(*b.rope));
        const float rest = b.rope->RestLength();
        EXPECT_LT(std::abs(LengthAlong(*b.rope) - rest) / rest, 1e-4f);
        EXPECT_LT(MotionInOneFrame(*b.rope), 1e-3f);
        EXPECT_EQ(b.rope->Particle(b.rope->ActiveSegments()), b.end->Position());
        scene.DestroyImmediate(b.object);
    }
}

// A rope with a floor lies on it where it would sag through; its pinned ends stay on their
// anchors even below the floor, and the floor is where its marker was when the rope was made.
TEST_F(RopeTest, AFloorHoldsTheFreeParticlesUpAndLeavesThePinnedEnds) {
    Transform& floor = Marker("Floor", {0, 4.6f, 0});
    struct Case {
        const char* name;
        Vec3 from, to;
        float length;
    };
    const Case cases[] = {
        {"ends above the floor", {0, 5, 0}, {4, 5, 0}, 4.4f},
        {"an end below the floor", {0, 4.2f, 0}, {4, 5, 0}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge b = MakeBridge(c.from, c.to, c.length, {.chain = false, .ropeFloor = &floor});
        EXPECT_EQ(b.rope->FloorHeight(), 4.6f);
        floor.SetPosition({0, 0, 0}); // read once
        float lowest = 1e9f;
        for (int frame = 0; frame < 300; ++frame) {
            runtime.Step();
            for (int i = 1; i < b.rope->ParticleCount() - 1; ++i) {
                lowest = std::min(lowest, b.rope->Particle(i).y);
                lowest = std::min(lowest, b.rope->ShownParticle(i).y);
            }
        }
        EXPECT_GE(lowest, 4.6f);
        EXPECT_LT(lowest, 4.6f + 1e-4f); // it did reach the floor
        EXPECT_EQ(b.rope->Particle(0), c.from);
        EXPECT_EQ(b.rope->Particle(b.rope->ParticleCount() - 1), c.to);
        // Lying on the floor it keeps its length: nothing piles up there.
        float length = 0;
        for (int i = 0; i + 1 < b.rope->ParticleCount(); ++i)
            length += Vec3::Distance(b.rope->Particle(i), b.rope->Particle(i + 1));
        EXPECT_NEAR(length, c.length, c.length * 0.01f);
        scene.DestroyImmediate(b.object);
        floor.SetPosition({0, 4.6f, 0});
    }
    Bridge none = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f, {.chain = false});
    EXPECT_EQ(none.rope->FloorHeight(), -std::numeric_limits<float>::infinity());
}

TEST_F(RopeTest, RopeAsLongAsTheGapStaysNearlyStraight) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 4.0f);
    runtime.Step(600);
    // Against 1.3 for a quarter more rope: what is left is the stretch of the last substep.
    EXPECT_GT(LowestY(*b.rope), 5.0f - 0.15f);
    EXPECT_EQ(b.rope->Particle(b.rope->ActiveSegments()), b.end->Position());
}

TEST_F(RopeTest, IsLaidOutAtRestOnTheLineBetweenItsAnchorsWhenEnabled) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 1, 2}, 6.0f);
    const int n = b.rope->ActiveSegments();
    ASSERT_EQ(n, 24);
    for (int i = 0; i <= n; ++i) {
        const Vec3 expected = Vec3::Lerp({0, 5, 0}, {4, 1, 2}, static_cast<float>(i) / 24.0f);
        EXPECT_LT(Vec3::Distance(b.rope->Particle(i), expected), 1e-5f) << i;
    }
    // At rest: the first frame moves it only by what gravity gives two substeps.
    EXPECT_LT(MotionInOneFrame(*b.rope), 0.01f);
}

TEST_F(RopeTest, AnchorsGivenAfterTheRopeIsEnabledLayItOutBetweenThem) {
    SceneObject* object = scene.CreateObject("Rope");
    auto* rope = object->AddComponent<Rope>(); // enabled at once, with no anchors yet
    rope->SetRestLength(2.0f);
    runtime.Step(30);
    rope->startAnchor = &Marker("Start", {10, 3, 0});
    rope->endAnchor = &Marker("End", {12, 3, 0});
    runtime.Step();
    for (int i = 0; i <= rope->ActiveSegments(); ++i) {
        const Vec3 expected = Vec3::Lerp({10, 3, 0}, {12, 3, 0}, static_cast<float>(i) / 8.0f);
        EXPECT_LT(Vec3::Distance(rope->Particle(i), expected), 0.01f) << i;
    }
}

// A long rope is where plain constraint passes would let it stretch under its own weight.
TEST_F(RopeTest, FreeEndHangsStraightDownAtItsFullLength) {
    Bridge b = MakeBridge({1, 30, 0}, {3, 30, 0}, 24.0f, {.maxSegments = 96, .pinEnd = false});
    ASSERT_EQ(b.rope->ActiveSegments(), 96);
    // Laid out hanging, as there is no second end to reach for.
    EXPECT_EQ(b.rope->Particle(96), Vec3(1, 6, 0));
    runtime.Step(300);
    const Vec3 tip = b.rope->Particle(96);
    EXPECT_EQ(b.rope->Particle(0), b.start->Position());
    EXPECT_NEAR(tip.x, 1.0f, 1e-3f);
    EXPECT_NEAR(tip.y, 6.0f, 0.05f);

    // Let go of the first end too, and the whole rope falls.
    b.rope->startAnchor = nullptr;
    runtime.Step(60);
    EXPECT_LT(b.rope->Particle(0).y, 30.0f - 4.0f);
    EXPECT_NEAR(Vec3::Distance(b.rope->Particle(0), b.rope->Particle(96)), 24.0f, 0.05f);
}

// The solver runs over blocks of particles: ropes whose last segment or particle falls on
// either side of a block's edge, pinned at both ends or hanging free, hold their length, and the
// padding past the end pulls on nothing.
TEST_F(RopeTest, RopesOfEveryLengthAroundABlockEdgeHoldTheirLength) {
    for (int segments : {2, 6, 7, 8, 9, 15, 16, 17}) {
        for (bool pinEnd : {true, false}) {
            SCOPED_TRACE(::testing::Message() << segments << " segments, end pinned " << pinEnd);
            const float rest = 0.25f * static_cast<float>(segments);
            Bridge b = MakeBridge({0, 5, 0}, {rest / 1.08f, 5, 0}, rest,
                                  {.maxSegments = segments, .chain = false, .pinEnd = pinEnd});
            b.rope->damping = 0.99f;
            runtime.Step(240);
            ASSERT_TRUE(AllFinite(*b.rope));
            EXPECT_LT(std::abs(LengthAlong(*b.rope) - rest) / rest, 1e-4f);
            EXPECT_LT(MotionInOneFrame(*b.rope), 1e-3f);
            const Vec3 last = b.rope->Particle(segments);
            if (pinEnd) {
                EXPECT_EQ(last, b.end->Position());
            } else {
                EXPECT_NEAR(last.x, 0.0f, 1e-3f);
                EXPECT_NEAR(last.y, 5.0f - rest, 1e-3f);
            }
            scene.DestroyImmediate(b.object);
        }
    }
}

TEST_F(RopeTest, EndsFollowMovingAnchors) {
    SceneObject* carrier = scene.CreateObject("Carrier");
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    b.end->SetParent(&carrier->GetTransform());
    for (int frame = 0; frame < 120; ++frame) {
        const float t = static_cast<float>(frame) * 0.1f;
        b.start->SetPosition({std::sin(t), 5.0f + std::cos(t), 0});
        carrier->GetTransform().SetPosition({0, 0, t}); // the end moves with its parent
        runtime.Step();
        ASSERT_EQ(b.rope->Particle(0), b.start->Position()) << frame;
        ASSERT_EQ(b.rope->Particle(b.rope->ActiveSegments()), b.end->Position()) << frame;
        ASSERT_TRUE(AllFinite(*b.rope)) << frame;
    }
}

TEST_F(RopeTest, ActiveSegmentsFollowTheRestLength) {
    struct Case {
        float rest;
        float expectedRest;
        int expectedSegments;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1},
        {-2.0f, 0.0f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1},
        {0.1f, 0.1f, 1},
        {0.25f, 0.25f, 1},
        {0.26f, 0.26f, 2},
        {0.75f, 0.75f, 3}, // a whole number of segments, give or take rounding
        {2.3f, 2.3f, 10},
        {3.0f, 3.0f, 12},
        {3.01f, 3.01f, 12}, // past maxSegments: the segments stretch
        {1e9f, Rope::kMaxRestLength, 12},
        {std::numeric_limits<float>::infinity(), Rope::kMaxRestLength, 12},
    };
    Bridge b = MakeBridge({0, 5, 0}, {1, 5, 0}, 1.0f, {.maxSegments = 12, .chain = false});
    for (const Case& c : cases) {
        b.cursor->SetLength(c.rest);
        EXPECT_EQ(b.rope->RestLength(), c.expectedRest) << c.rest;
        EXPECT_EQ(b.rope->ActiveSegments(), c.expectedSegments) << c.rest;
        EXPECT_EQ(b.rope->ParticleCount(), c.expectedSegments + 1) << c.rest;
    }
}

// Designer values out of range, and ropes the constraints cannot satisfy.
TEST_F(RopeTest, DegenerateRopesStayFiniteWithTheirEndsPinned) {
    struct Case {
        const char* name;
        Vec3 from, to;
        float rest;
        float segmentLength;
        int maxSegments;
        int expectedSegments;
    };
    const Case cases[] = {
        {"coincident anchors", {1, 5, 1}, {1, 5, 1}, 2.0f, 0.25f, 40, 8},
        {"zero length", {0, 5, 0}, {3, 5, 0}, 0.0f, 0.25f, 40, 1},
        {"zero length, coincident anchors", {2, 5, 0}, {2, 5, 0}, 0.0f, 0.25f, 40, 1},
        {"stretched", {0, 5, 0}, {30, 5, 0}, 1.0f, 0.25f, 40, 4},
        {"longer than all its segments", {0, 5, 0}, {3, 5, 0}, 1000.0f, 0.25f, 8, 8},
        {"zero segment length", {0, 5, 0}, {3, 5, 0}, 4.0f, 0.0f, 40, 40},
        {"negative segment length", {0, 5, 0}, {3, 5, 0}, 0.002f, -1.0f, 40, 2},
        {"no segments allowed", {0, 5, 0}, {3, 5, 0}, 4.0f, 0.25f, -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge b = MakeBridge(c.from, c.to, c.rest,
                              {.segmentLength = c.segmentLength, .maxSegments = c.maxSegments});
        EXPECT_EQ(b.rope->ActiveSegments(), c.expectedSegments);
        runtime.Step(300);
        const int n = b.rope->ActiveSegments();
        EXPECT_TRUE(AllFinite(*b.rope));
        EXPECT_EQ(b.rope->Particle(0), c.from);
        EXPECT_EQ(b.rope->Particle(n), c.to);
        // Nothing flies off: every particle within reach of the first end along the rope.
        const float reach = std::max(c.rest, Vec3::Distance(c.from, c.to)) * 1.1f + 0.01f;
        for (int i = 0; i <= n; ++i)
            EXPECT_LE(Vec3::Distance(b.rope->Particle(i), c.from), reach) << i;
        // The chain shows one link per segment, wherever the rope is.
        EXPECT_EQ(b.chain->ActiveLinkCount(), n);
        for (int i = 0; i < n; ++i) {
            const Transform& link = b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
            EXPECT_TRUE(Finite(link.Position()) && Finite(link.Forward())) << i;
        }
        scene.DestroyImmediate(b.object);
    }
}

TEST_F(RopeTest, GrowingKeepsTheShapeAndAddsParticlesOnTheLastSegment) {
    Bridge b = MakeBridge({0, 5, 0}, {3, 5, 0}, 4.0f); // 16 segments
    runtime.Step(600);
    std::vector<Vec3> before;
    for (int i = 0; i <= 16; ++i)
        before.push_back(b.rope->Particle(i));

    b.cursor->SetLength(5.0f); // 20 segments
    ASSERT_EQ(b.rope->ActiveSegments(), 20);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b.rope->Particle(i), before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(b.rope->Particle(20), before[16]);
    for (int i = 16; i < 20; ++i) {
        // Evenly along the old last segment.
        const Vec3 expected = Vec3::Lerp(before[15], before[16], static_cast<float>(i - 15) / 5.0f);
        EXPECT_LT(Vec3::Distance(b.rope->Particle(i), expected), 1e-5f) << i;
    }
    // Resting particles added at rest: the rope only starts to sag deeper, gently.
    EXPECT_LT(MotionInOneFrame(*b.rope), 0.02f);
    EXPECT_TRUE(AllFinite(*b.rope));
}

TEST_F(RopeTest, ShrinkingKeepsTheFirstParticlesAndTheEnd) {
    Bridge b = MakeBridge({0, 5, 0}, {3, 5, 0}, 5.0f); // 20 segments
    runtime.Step(600);
    std::vector<Vec3> before;
    for (int i = 0; i <= 20; ++i)
        before.push_back(b.rope->Particle(i));

    b.cursor->SetLength(3.4f); // 14 segments
    ASSERT_EQ(b.rope->ActiveSegments(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(b.rope->Particle(i), before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(b.rope->Particle(14), before[20]);
    runtime.Step(600);
    EXPECT_GT(LowestY(*b.rope), 5.0f - 0.9f); // pulled up to the shorter rope's sag
    EXPECT_NEAR(LengthAlong(*b.rope), 3.4f, 0.1f);
}

// A bridge dragged out from a pin: the length follows the growing distance every frame.
TEST_F(RopeTest, RopeGrowingEveryFrameStaysCalm) {
    Bridge b = MakeBridge({0, 5, 0}, {0, 5, 0}, 0.0f);
    for (int frame = 1; frame <= 120; ++frame) {
        const float gap = static_cast<float>(frame) * 0.05f;
        b.end->SetPosition({gap, 5, 0});
        b.cursor->SetLength(gap * 1.08f);
        runtime.Step();
        ASSERT_TRUE(AllFinite(*b.rope)) << frame;
    }
    EXPECT_EQ(b.rope->ActiveSegments(), 26);
    EXPECT_EQ(b.rope->Particle(26), b.end->Position());
    EXPECT_GT(LowestY(*b.rope), 5.0f - 1.5f);
}

TEST_F(RopeTest, NoTimeNoMotion) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    runtime.Step(10); // falling
    std::vector<Vec3> before;
    for (int i = 0; i < b.rope->ParticleCount(); ++i)
        before.push_back(b.rope->Particle(i));
    runtime.GetClock().SetTimeScale(0);
    runtime.Step(30);
    for (int i = 0; i < b.rope->ParticleCount(); ++i)
        EXPECT_EQ(b.rope->Particle(i), before[static_cast<std::size_t>(i)]) << i;
    runtime.GetClock().SetTimeScale(1);
    EXPECT_GT(MotionInOneFrame(*b.rope), 1e-3f);
}

// A long frame (a hitch, the app coming back) is simulated as four substeps, just like two
// ordinary frames, instead of one huge step.
TEST_F(RopeTest, LongFrameSimulatesNoMoreThanFourSubsteps) {
    Bridge hitch = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    Bridge smooth = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    hitch.rope->Simulate(0.5f);
    smooth.rope->Simulate(1.0f / 60.0f);
    smooth.rope->Simulate(1.0f / 60.0f);
    for (int i = 0; i < hitch.rope->ParticleCount(); ++i)
        EXPECT_EQ(hitch.rope->Particle(i), smooth.rope->Particle(i)) << i;
    EXPECT_LT(LowestY(*hitch.rope), 5.0f - 1e-3f); // it did fall
}

TEST_F(RopeTest, CursorSetsItsRopeOrTheOneOnItsObject) {
    Bridge b = MakeBridge({0, 5, 0}, {1, 5, 0}, 1.0f, {.chain = false});
    Bridge other = MakeBridge({0, 5, 0}, {1, 5, 0}, 1.0f, {.chain = false});

    b.cursor->SetLength(2.0f); // no handle: the rope on its object
    EXPECT_EQ(b.rope->RestLength(), 2.0f);
    EXPECT_EQ(b.cursor->Length(), 2.0f);

    b.cursor->rope = other.rope;
    b.cursor->SetLength(3.0f);
    EXPECT_EQ(other.rope->RestLength(), 3.0f);
    EXPECT_EQ(b.rope->RestLength(), 2.0f);
    EXPECT_EQ(b.cursor->Length(), 3.0f);

    auto* lone = scene.CreateObject("Lone")->AddComponent<RopeCursor>();
    lone->SetLength(4.0f);
    EXPECT_EQ(lone->Length(), 0.0f);
    EXPECT_EQ(b.rope->RestLength(), 2.0f);
    EXPECT_EQ(other.rope->RestLength(), 3.0f);
}

} // namespace
} // namespace engine::testing

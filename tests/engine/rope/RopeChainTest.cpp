/*
 * Checks RopeChain, which keeps a pool of link objects and places one on each segment of a rope in
 * use. A typical test builds a bridge through the fixture, changes a length, an anchor or a
 * parent, steps the runtime, and compares the links with the rope's particles. The comparison has
 * to come after the step, since the rope moves first and the links are placed from the result.
 * Some tests accept a small tolerance, while others demand the very bits that the plain Transform
 * and Quat calls would give.
 */
#include "RopeFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace engine::testing {
namespace {

using RopeChainTest = RopeFixture;

// Where the link of a segment belongs before any floor is applied. Segment i lies between
// particles i and i + 1, so a rope has one more particle than segments.
Vec3 Middle(const Rope& rope, int segment) {
    return (rope.Particle(segment) + rope.Particle(segment + 1)) * 0.5f;
}

TEST_F(RopeChainTest, MakesOneLinkPerPossibleSegmentInOrderFromTheFirstEnd) {
    // 5.0 of rope at 0.25 per segment puts 20 links in use; the other 10 exist but stay inactive,
    // ready for a longer rope.
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f, {.maxSegments = 30});
    runtime.Step(120);
    const auto& links = b.chain->Links();
    ASSERT_EQ(links.size(), 30u);
    ASSERT_EQ(b.chain->ActiveLinkCount(), 20);
    for (int i = 0; i < 30; ++i) {
        SceneObject* link = links[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Name(), "Link " + std::to_string(i));
        EXPECT_EQ(link->GetTransform().Parent(), &b.object->GetTransform());
        EXPECT_EQ(link->ActiveSelf(), i < 20) << i;
    }
    for (int i = 0; i < 20; ++i) {
        const Transform& link = links[static_cast<std::size_t>(i)]->GetTransform();
        // At the middle of its segment, as the rope is after this frame's step.
        EXPECT_LT(Vec3::Distance(link.Position(), Middle(*b.rope, i)), 1e-5f) << i;
        const Vec3 along = (b.rope->Particle(i + 1) - b.rope->Particle(i)).Normalized();
        // A dot product of 0.9999 allows a little under one degree between the link and its
        // segment.
        EXPECT_GT(Vec3::Dot(link.Forward(), along), 0.9999f) << i;
        // The rope runs from x = 0 to x = 4, so a rising x shows that the links are numbered from
        // the start anchor.
        if (i > 0) {
            EXPECT_GT(link.Position().x,
                      links[static_cast<std::size_t>(i - 1)]->GetTransform().Position().x);
        }
    }
}

TEST_F(RopeChainTest, ActiveLinksFollowTheLength) {
    Bridge b = MakeBridge({0, 5, 0}, {2, 5, 0}, 2.0f, {.maxSegments = 16});
    runtime.Step();
    struct Case {
        float length;
        int links;
    };
    // Length over 0.25, rounded up and held between 1 and maxSegments: 0.6 gives 2.4 and so 3, 2.2
    // gives 8.8 and so 9, 0 still keeps one link, and 50 asks for 200 but gets 16.
    for (Case c : {Case{3.0f, 12}, Case{0.6f, 3}, Case{0.0f, 1}, Case{50.0f, 16}, Case{2.2f, 9}}) {
        b.cursor->SetLength(c.length);
        runtime.Step();
        EXPECT_EQ(b.chain->ActiveLinkCount(), c.links) << c.length;
        for (int i = 0; i < 16; ++i) {
            const SceneObject& link = *b.chain->Links()[static_cast<std::size_t>(i)];
            // The links in use are a prefix of the pool, so shrinking hides links from the end and
            // growing shows the same objects again.
            EXPECT_EQ(link.ActiveSelf(), i < c.links) << c.length << " link " << i;
        }
    }
}

TEST_F(RopeChainTest, LinksNeverGoBelowTheFloorReadWhenTheChainIsMade) {
    Transform& floor = Marker("Floor", {0, 4.5f, 0});
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f, {.floor = &floor}); // sags to about 3.7
    EXPECT_EQ(b.chain->FloorHeight(), 4.5f);
    floor.SetPosition({0, 100, 0}); // read once: moving the marker later changes nothing
    runtime.Step(300);
    EXPECT_EQ(b.chain->FloorHeight(), 4.5f);

    int onTheFloor = 0;
    for (int i = 0; i < b.chain->ActiveLinkCount(); ++i) {
        const Vec3 link = b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform().Position();
        const Vec3 onRope = Middle(*b.rope, i);
        // The floor only raises y. The rope itself may still hang below it, which is why the
        // expected height comes from the rope and is then clamped.
        EXPECT_NEAR(link.y, std::max(onRope.y, 4.5f), 1e-5f) << i;
        EXPECT_NEAR(link.x, onRope.x, 1e-5f) << i;
        onTheFloor += onRope.y < 4.5f;
    }
    EXPECT_GT(onTheFloor, 10); // the floor did cut the sag

    Bridge noFloor = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    // With negative infinity as the floor, taking the maximum never lifts a link, so no separate
    // flag is needed.
    EXPECT_EQ(noFloor.chain->FloorHeight(), -std::numeric_limits<float>::infinity());
}

// A link with a size: the floor holds its lowest corner, so a plank tilted along a steep
// stretch of rope is lifted more than one lying flat. Sizes that make no sense count as none.
TEST_F(RopeChainTest, TiltedLinksAreLiftedUntilTheirLowestCornerIsOnTheFloor) {
    Transform& floor = Marker("Floor", {0, 4.5f, 0});
    const Vec3 half{0.3f, 0.05f, 0.12f};
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f, {.floor = &floor, .linkHalfExtents = half});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A negative, a NaN and an infinite extent. If one of them got into the lift, the links would
    // end up at a wrong or non-finite height.
    Bridge odd = MakeBridge(
        {0, 5, 0}, {4, 5, 0}, 5.0f,
        {.floor = &floor, .linkHalfExtents = {-1.0f, nan, std::numeric_limits<float>::infinity()}});
    runtime.Step(300);

    int liftedByTilt = 0;
    for (int i = 0; i < b.chain->ActiveLinkCount(); ++i) {
        const Transform& link = b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
        // How far the box reaches below its centre: each half extent times the vertical part of
        // its axis. Lying flat gives 0.05; pitched by 30 degrees it is 0.5 * 0.12 + 0.87 * 0.05,
        // about 0.10.
        const float below = std::fabs(link.Right().y) * half.x + std::fabs(link.Up().y) * half.y +
                            std::fabs(link.Forward().y) * half.z;
        const Vec3 onRope = Middle(*b.rope, i);
        EXPECT_NEAR(link.Position().y, std::max(onRope.y, 4.5f + below), 1e-5f) << i;
        EXPECT_NEAR(link.Position().x, onRope.x, 1e-5f) << i;
        // Counts links that were really lifted and whose tilt adds more than 0.02 to the flat
        // reach. Without such links the height check would pass without testing tilt.
        liftedByTilt += onRope.y < 4.5f + below && below > half.y + 0.02f;

        const Vec3 plain =
            odd.chain->Links()[static_cast<std::size_t>(i)]->GetTransform().Position();
        EXPECT_NEAR(plain.y, std::max(Middle(*odd.rope, i).y, 4.5f), 1e-5f) << i;
    }
    EXPECT_GT(liftedByTilt, 2);
}

TEST_F(RopeChainTest, SegmentsOfNoLengthFaceLikeTheOneBefore) {
    // Everything at one point: there is no direction anywhere.
    Bridge point = MakeBridge({1, 5, 1}, {1, 5, 1}, 0.0f);
    runtime.Step();
    ASSERT_EQ(point.chain->ActiveLinkCount(), 1);
    // There is no earlier link to copy a facing from, so the first one falls back to identity.
    EXPECT_EQ(point.chain->Links()[0]->GetTransform().Rotation(), Quat::Identity());

    // A weightless rope gathered at its first end, which then pulls away: the slack stays
    // behind in one point.
    Bridge b = MakeBridge({0, 5, 0}, {9, 9, 9}, 0.0f, {.pinEnd = false});
    b.rope->gravity = Vec3::Zero();
    b.cursor->SetLength(1.0f);
    // The start moves to z = 0.3, more than one segment length of 0.25, while the slack stays near
    // z = 0. Segments with a length therefore run from the start towards negative z.
    b.start->SetPosition({0, 5, 0.3f});
    runtime.Step();
    ASSERT_EQ(b.chain->ActiveLinkCount(), 4);
    const Quat away = Quat::LookRotation(Vec3::Back());
    int pointSegments = 0;
    for (int i = 0; i < 4; ++i) {
        // Exact equality is meant: it counts the segments that have no direction and must take
        // over the facing before them.
        pointSegments += b.rope->Particle(i) == b.rope->Particle(i + 1);
        const Quat facing =
            b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform().Rotation();
        EXPECT_LT(Quat::Angle(facing, away), 0.01f) << i;
    }
    EXPECT_GE(pointSegments, 1);
}

TEST_F(RopeChainTest, WithoutATemplateARopeOrTheCurrentSceneThereAreNoLinks) {
    // MakeBridge copies this member into the chain, so it has to be cleared before the bridge is
    // built.
    linkTemplate = nullptr;
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    runtime.Step(5);
    EXPECT_TRUE(b.chain->Links().empty());
    EXPECT_EQ(b.chain->ActiveLinkCount(), 0);
    // Exactly one warning after five frames: the problem is reported once, not on every step.
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Bridge", "no link template"}), 1);

    // The object is already active when the chain is added, and it has neither a Rope nor a rope
    // assigned.
    auto* lone = scene.CreateObject("Lone")->AddComponent<RopeChain>();
    runtime.Step();
    EXPECT_TRUE(lone->Links().empty());
    EXPECT_EQ(lone->ActiveLinkCount(), 0);
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Lone", "no rope"}), 1);

    // Links are made in the current scene: a chain elsewhere cannot have them.
    linkTemplate = std::make_shared<Template>("Link", nullptr);
    Clock otherClock;
    Scene other(otherClock);
    SceneObject* stray = other.CreateObject("Stray");
    // Kept inactive until the template is set; otherwise the chain could report the missing
    // template instead of the wrong scene.
    stray->SetActive(false);
    stray->AddComponent<Rope>();
    stray->AddComponent<RopeChain>()->linkTemplate = linkTemplate;
    stray->SetActive(true);
    EXPECT_TRUE(stray->GetComponent<RopeChain>()->Links().empty());
    EXPECT_EQ(log.CountWith(LogType::Error, {"Stray", "not in the current scene"}), 1);
}

// A chain made before its rope (which lives elsewhere) still sits on the rope as it is after
// this frame's step.
TEST_F(RopeChainTest, ChainMadeBeforeItsRopeIsPlacedAfterTheRopeSteps) {
    SceneObject* ropeObject = scene.CreateObject("Rope");
    ropeObject->SetActive(false);
    auto* rope = ropeObject->AddComponent<Rope>();
    rope->startAnchor = &Marker("Start", {0, 5, 0});
    Transform& end = Marker("End", {4, 5, 0});
    rope->endAnchor = &end;
    rope->SetRestLength(5.0f);

    SceneObject* holder = scene.CreateObject("Holder");
    holder->SetActive(false);
    auto* chain = holder->AddComponent<RopeChain>();
    chain->rope = rope;
    chain->linkTemplate = linkTemplate;
    // The chain comes alive while the rope's object is still inactive, which sets up the order
    // under test. Its links are made at once, one for each segment of the rope's default maximum,
    // here 96.
    holder->SetActive(true);
    ASSERT_EQ(chain->Links().size(), 96u);
    ropeObject->SetActive(true);

    for (int frame = 0; frame < 10; ++frame) {
        // The end anchor shifts by 0.1 each frame after the first. Links placed before the rope
        // step would show the previous frame's rope and miss the 1e-5 tolerance.
        end.SetPosition({4, 5, static_cast<float>(frame) * 0.1f});
        runtime.Step();
        ASSERT_EQ(chain->ActiveLinkCount(), 20);
        for (int i = 0; i < 20; ++i) {
            const Vec3 link =
                chain->Links()[static_cast<std::size_t>(i)]->GetTransform().Position();
            ASSERT_LT(Vec3::Distance(link, Middle(*rope, i)), 1e-5f) << frame << " link " << i;
        }
    }
}

bool SameBits(Vec3 a, Vec3 b) {
    // Comparing bytes tells 0.0 from -0.0, which == would treat as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(Quat a, Quat b) {
    // A quaternion and its negation are the same rotation but fail here, so the sign has to match
    // too.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The chain turns each link's world pose into a local one without walking the parents per
// link; whatever the parents are, the result is the one Transform::SetPositionAndRotation gives,
// bit for bit, zero signs included.
TEST_F(RopeChainTest, LinksUnderAnyParentsGetTheLocalPoseTheirWorldPoseGives) {
    // The local pose of one parent; a case stacks several of them, each under the one before.
    struct Level {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Level plain{{}, Quat::Identity(), Vec3::One()};
    const Level moved{{1.5f, -2, 0.25f}, Quat::Euler(10, 35, -5), {1.2f, 0.8f, 1.5f}};
    const Level flat{{0, 1, 0}, Quat::Identity(), {1, 0, 1}}; // a zero scale divides out as 0
    struct Case {
        const char* name;
        std::vector<Level> levels; // root first
        Vec3 from, to;
        bool moveALink = false; // one link taken out from under the chain, kept where it is
    };
    const std::vector<Case> cases = {
        {"plain parents", {plain, plain, plain}, {0.5f, 5, 0.25f}, {4, 5.5f, 1.3f}},
        {"plain parents, a coordinate at zero", {plain, plain}, {0, 5, 0}, {4, 5, 0}},
        {"moved, turned and scaled parents",
         {plain, moved, moved},
         {0.5f, 5, 0.25f},
         {4, 5.5f, 1.3f}},
        {"a flattened parent", {flat}, {0.5f, 5, 0.25f}, {4, 5.5f, 1.3f}},
        {"deeper than the chain reads",
         std::vector<Level>(20, moved),
         {0.5f, 5, 0.25f},
         {4, 5.5f, 1.3f}},
        {"a link under another parent", {moved}, {0.5f, 5, 0.25f}, {4, 5.5f, 1.3f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = nullptr;
        SceneObject* root = nullptr;
        for (const Level& level : c.levels) {
            // The first level gets a null parent and becomes the root, and each later one goes
            // under the last made. Destroying root at the end of the case therefore starts from
            // the top of the whole stack.
            Transform& t = scene.CreateObject("Parent", parent)->GetTransform();
            if (!root)
                root = &t.Owner();
            t.SetLocalPosition(level.position);
            t.SetLocalRotation(level.rotation);
            t.SetLocalScale(level.scale);
            parent = &t;
        }
        Bridge b = MakeBridge(c.from, c.to, 5.0f, {.maxSegments = 24});
        // The bridge is hung under the parents after its links exist. The start and end markers
        // stay outside, so the rope keeps its world position while the links' local poses have to
        // change.
        b.object->GetTransform().SetParent(parent, false);
        if (c.moveALink)
            b.chain->Links()[3]->GetTransform().SetParent(parent, true);
        // The second round runs after the parent has moved, so values kept from the first round
        // would give wrong local poses.
        for (int round = 0; round < 2; ++round) {
            runtime.Step(30);
            ASSERT_EQ(b.chain->ActiveLinkCount(), 20);
            for (int i = 0; i < 20; ++i) {
                // ShownParticle, not Particle: the expected pose must start from the same points
                // the chain uses, or the bits could differ.
                const Vec3 from = b.rope->ShownParticle(i), to = b.rope->ShownParticle(i + 1);
                const Transform& link =
                    b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
                // Made under the link's own parent, so both poses go through the same
                // world-to-local conversion. This also covers the link moved to another parent.
                Transform& expected = scene.CreateObject("Expected", link.Parent())->GetTransform();
                expected.SetPositionAndRotation((from + to) * 0.5f, Quat::LookRotation(to - from));
                EXPECT_TRUE(SameBits(link.LocalPosition(), expected.LocalPosition()))
                    << round << " link " << i;
                EXPECT_TRUE(SameBits(link.LocalRotation(), expected.LocalRotation()))
                    << round << " link " << i;
                // Removed at once, so that reference objects do not pile up under the bridge while
                // the loop goes on.
                scene.DestroyImmediate(&expected.Owner());
            }
            // The parents move between frames: the chain reads them afresh.
            if (parent)
                parent->SetLocalPosition(parent->LocalPosition() + Vec3{0.5f, 0, -0.25f});
        }
        scene.DestroyImmediate(root);
    }
}

// Facings are worked out for many links at once; whichever way a segment runs (each of the
// cases of a rotation from a basis, straight down), a link faces along it as Quat::LookRotation
// says and stands on the floor as its tilt asks, bit for bit.
TEST_F(RopeChainTest, LinksFaceTheirSegmentsBitForBitWhicheverWayTheyRun) {
    const Vec3 half{0.3f, 0.05f, 0.12f};
    Transform& floor = Marker("Floor", {0, 4.2f, 0});
    const Vec3 start{0.5f, 5, 0.25f};
    const Vec3 towards[] = {{3, 0.5f, 0.2f},   {-3, -0.5f, 0.4f}, {0.3f, 0.2f, 3},
                            {-0.2f, 0.4f, -3}, {2, -1, -2},       {-2, 1.5f, 2},
                            {-2.5f, 0, -0.1f}, {0.1f, -2.5f, 0},  {0.01f, 3, 0.02f}};
    for (const Vec3 to : towards) {
        SCOPED_TRACE(::testing::Message() << to.x << " " << to.y << " " << to.z);
        // Pinned, the rope spans the given direction; free, it ends up hanging, which supplies the
        // vertical segments.
        for (bool pinEnd : {true, false}) {
            Bridge b = MakeBridge(
                start, start + to, 5.0f,
                {.maxSegments = 24, .pinEnd = pinEnd, .floor = &floor, .linkHalfExtents = half});
            runtime.Step(pinEnd ? 3 : 90); // a free end hangs straight down by then
            const int links = b.chain->ActiveLinkCount();
            ASSERT_EQ(links, 20);
            for (int i = 0; i < links; ++i) {
                const Vec3 from = b.rope->ShownParticle(i), next = b.rope->ShownParticle(i + 1);
                const Vec3 along = next - from;
                // Written as a negated comparison so that a NaN length is skipped as well as one
                // close to zero.
                if (!(along.SqrLength() > 1e-12f))
                    continue; // keeps the facing of the link before
                Vec3 middle = (from + next) * 0.5f;
                // The squared sine of the segment's pitch. For a link facing along it, the sine is
                // the vertical part of forward and the cosine that of up, while right stays level,
                // so half.x plays no part. A segment of (3, 4, 0) gives 0.64 and a reach of 0.8 *
                // 0.12 + 0.6 * 0.05 = 0.126. The order of operations matters, since regrouping may
                // change the last bit.
                const float sine2 = along.y * along.y / along.SqrLength();
                const float below =
                    std::sqrt(sine2) * half.z + std::sqrt(std::max(0.0f, 1.0f - sine2)) * half.y;
                // The reach is at most half.y + half.z = 0.17, so a middle at 4.37 or higher
                // cannot need lifting.
                if (middle.y < 4.2f + half.y + half.z)
                    middle.y = std::max(middle.y, 4.2f + below);
                const Transform& link =
                    b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
                Transform& expected = scene.CreateObject("Expected", link.Parent())->GetTransform();
                expected.SetPositionAndRotation(middle, Quat::LookRotation(along));
                EXPECT_TRUE(SameBits(link.LocalPosition(), expected.LocalPosition()))
                    << pinEnd << " link " << i;
                EXPECT_TRUE(SameBits(link.LocalRotation(), expected.LocalRotation()))
                    << pinEnd << " link " << i;
                scene.DestroyImmediate(&expected.Owner());
            }
            scene.DestroyImmediate(b.object);
        }
    }
}

// Facing the first child: the link stands where it would, unturned in the world, and its first
// child takes the turn the link would have had.
TEST_F(RopeChainTest, FacingTheFirstChildLeavesTheLinkUnturned) {
    // Each link made from this template gets a child, which is what faceFirstChild turns. It has
    // to replace the fixture's template before the bridges are built.
    linkTemplate = std::make_shared<Template>("Link", [](SceneObject& link) {
        link.GetScene().CreateObject("Look", &link.GetTransform());
    });
    const Vec3 half{0.3f, 0.05f, 0.12f};
    Transform& floor = Marker("Floor", {0, 4.5f, 0});
    Bridge turned =
        MakeBridge({0, 5, 0}, {3, 5.5f, 1}, 5.0f, {.floor = &floor, .linkHalfExtents = half});
    Bridge upright = MakeBridge({0, 5, 0}, {3, 5.5f, 1}, 5.0f,
                                {.floor = &floor, .linkHalfExtents = half, .faceFirstChild = true});
    // Both bridge objects get the same turn and offset. The anchors are not their children, so the
    // two ropes stay alike and the links can be compared in pairs.
    upright.object->GetTransform().SetRotation(Quat::Euler(0, 40, 0)); // turned parents too
    upright.object->GetTransform().SetPosition({0.5f, 0, 0});
    turned.object->GetTransform().SetRotation(Quat::Euler(0, 40, 0));
    turned.object->GetTransform().SetPosition({0.5f, 0, 0});
    runtime.Step(60);
    ASSERT_EQ(upright.chain->ActiveLinkCount(), turned.chain->ActiveLinkCount());
    for (int i = 0; i < upright.chain->ActiveLinkCount(); ++i) {
        const Transform& link = upright.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
        const Transform& twin = turned.chain->Links()[static_cast<std::size_t>(i)]->GetTransform();
        // Equal heights also show that the floor lift uses the tilt of the turned child, although
        // the link itself stays upright.
        EXPECT_LT(Vec3::Distance(link.Position(), twin.Position()), 1e-5f) << i;
        // The rotation is identity in the world, so the link's local rotation has to undo the 40
        // degrees of its parent.
        EXPECT_LT(Quat::Angle(link.Rotation(), Quat::Identity()), 0.01f) << i;
        EXPECT_LT(Quat::Angle(link.Child(0)->Rotation(), twin.Rotation()), 0.01f) << i;
    }
}

TEST_F(RopeChainTest, LinksGoWithTheChain) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    runtime.Step();
    // Taken before the chain is destroyed, because Links() cannot be asked afterwards. The handle
    // turns false once its object is gone.
    const Handle<SceneObject> first = b.chain->Links()[0];
    // Destroys the component alone, so the bridge object and its rope live on. The step that
    // follows lets the destruction take effect before the checks.
    scene.Destroy(b.chain);
    runtime.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(b.object->GetTransform().ChildCount(), 0u);
    runtime.Step(); // the rope goes on alone
    EXPECT_EQ(b.rope->Particle(0), b.start->Position());
}

} // namespace
} // namespace engine::testing

#include "RopeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::testing {
namespace {

using RopeInterpolationTest = RopeFixture;

constexpr std::int64_t kNs60 = Clock::kNsPerSecond / 60;
constexpr std::int64_t kNs90 = Clock::kNsPerSecond / 90;
constexpr std::int64_t kNs144 = Clock::kNsPerSecond / 144;

std::vector<Vec3> Particles(const Rope& rope) {
    std::vector<Vec3> out;
    for (int i = 0; i < rope.ParticleCount(); ++i)
        out.push_back(rope.Particle(i));
    return out;
}

std::vector<Vec3> Shown(const Rope& rope) {
    std::vector<Vec3> out;
    for (int i = 0; i < rope.ParticleCount(); ++i)
        out.push_back(rope.ShownParticle(i));
    return out;
}

struct Pose {
    Vec3 position;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};

std::vector<Pose> LinkPoses(const RopeChain& chain) {
    std::vector<Pose> out;
    for (int i = 0; i < chain.ActiveLinkCount(); ++i) {
        const Transform& t = chain.Links()[static_cast<std::size_t>(i)]->GetTransform();
        out.push_back({t.Position(), t.Rotation()});
    }
    return out;
}

float MostApart(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float most = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, Vec3::Distance(a[i], b[i]));
    return most;
}

// At 144 Hz a sixth of the frames run no substep: a chain placed from the simulated particles
// would stand still on those frames and jump on the next. Placed from the shown rope, every
// link moves on every frame, and by about as much as on the frame before.
TEST_F(RopeInterpolationTest, At144HzLinksMoveOnEveryFrameWhileTheRopeSwings) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f); // laid out straight: it falls and swings
    b.rope->damping = 0.5f;
    std::vector<Vec3> particles = Particles(*b.rope);
    std::vector<Pose> poses = LinkPoses(*b.chain);
    Vec3 middle = poses[10].position;
    float lastStep = 0;
    int framesWithoutSubstep = 0;
    for (int frame = 0; frame < 144; ++frame) {
        runtime.Frame(kNs144);
        const std::vector<Vec3> nowParticles = Particles(*b.rope);
        framesWithoutSubstep += nowParticles == particles;
        particles = nowParticles;

        const std::vector<Pose> now = LinkPoses(*b.chain);
        ASSERT_EQ(now.size(), 20u);
        for (std::size_t i = 0; i < now.size(); ++i)
            ASSERT_NE(now[i], poses[i]) << "frame " << frame << " link " << i;
        poses = now;
        // No stall and no jump: while the rope falls, the middle link moves 0.5 to 27 mm a
        // frame, and its step grows by under a millimetre from one frame to the next, where a
        // stall would be a step of 0 followed by a double one.
        const float step = Vec3::Distance(now[10].position, middle);
        middle = now[10].position;
        if (frame > 0 && frame < 64) {
            EXPECT_NEAR(step, lastStep, 1e-3f) << "frame " << frame;
        }
        lastStep = step;
    }
    EXPECT_EQ(framesWithoutSubstep, 24); // one second: 144 frames, 120 substeps
}

// At 60 Hz every frame ends on a substep: what is shown is what was simulated, and the links
// sit exactly on it.
TEST_F(RopeInterpolationTest, At60HzTheShownRopeIsTheSimulatedOne) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    for (int frame = 0; frame < 120; ++frame) {
        b.end->SetPosition({4, 5, 0.02f * static_cast<float>(frame)});
        runtime.Frame(kNs60);
        ASSERT_LT(b.rope->ShownLag(), 1e-4f) << frame;
        ASSERT_LT(MostApart(Shown(*b.rope), Particles(*b.rope)), 1e-6f) << frame;
        for (int i = 0; i < 20; ++i) {
            const Vec3 link =
                b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform().Position();
            const Vec3 onRope = (b.rope->Particle(i) + b.rope->Particle(i + 1)) * 0.5f;
            ASSERT_LT(Vec3::Distance(link, onRope), 1e-5f) << frame << " link " << i;
        }
    }
}

// Interpolation only reads the simulation: the same frame times give the same rope, bit for
// bit, whatever the rates mixed in.
TEST_F(RopeInterpolationTest, SameFrameTimesGiveTheSameRopeBitForBit) {
    const std::int64_t mixed[] = {kNs144, kNs60, kNs90,      kNs144,
                                  kNs144, kNs90, 50'000'000, 3'000'000};
    Bridge one = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    Bridge two = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    for (int frame = 0; frame < 400; ++frame) {
        const float t = static_cast<float>(frame) * 0.03f;
        for (Bridge* b : {&one, &two}) {
            b->end->SetPosition({4.0f + std::sin(t), 5.0f, std::cos(t)});
            b->cursor->SetLength(5.0f + std::sin(t * 0.7f));
        }
        runtime.Frame(mixed[frame % 8]);
        ASSERT_EQ(Particles(*one.rope), Particles(*two.rope)) << frame;
        ASSERT_EQ(Shown(*one.rope), Shown(*two.rope)) << frame;
        ASSERT_EQ(LinkPoses(*one.chain), LinkPoses(*two.chain)) << frame;
    }
}

// With the anchors still, a second of frames at 60, 90 or 144 Hz is the same 120 substeps: the
// rope, and how much of its swing the damping has taken, is the same at every whole second.
TEST_F(RopeInterpolationTest, EveryRateSimulatesTheSameSecond) {
    struct Rate {
        std::int64_t ns;
        int perSecond;
    };
    const Rate rates[] = {{kNs60, 60}, {kNs90, 90}, {kNs144, 144}};
    std::vector<std::vector<Vec3>> atSeconds[3];
    for (int r = 0; r < 3; ++r) {
        Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f, {.chain = false});
        b.rope->damping = 0.5f;
        for (int second = 0; second < 3; ++second) {
            for (int frame = 0; frame < rates[r].perSecond; ++frame)
                b.rope->Simulate(static_cast<float>(rates[r].ns) * 1e-9f);
            atSeconds[r].push_back(Particles(*b.rope));
        }
        scene.DestroyImmediate(b.object);
    }
    for (std::size_t second = 0; second < 3; ++second) {
        EXPECT_EQ(atSeconds[1][second], atSeconds[0][second]) << "90 Hz, second " << second + 1;
        EXPECT_EQ(atSeconds[2][second], atSeconds[0][second]) << "144 Hz, second " << second + 1;
    }
}

// LayOut and a change of segment count take effect in what is shown at once: no frame shows
// the rope where it was, nor particles at places they never were.
TEST_F(RopeInterpolationTest, TheShownRopeStartsAfreshAfterALayOutOrAResample) {
    Bridge b = MakeBridge({0, 5, 0}, {4, 5, 0}, 5.0f);
    runtime.Frame(kNs144);
    runtime.Frame(kNs144);
    ASSERT_GT(b.rope->ShownLag(), 0.1f); // between substeps

    // Moved far away and laid out there: the shown rope is on the new line at once.
    b.start->SetPosition({50, 2, 0});
    b.end->SetPosition({54, 2, 0});
    b.rope->LayOut();
    EXPECT_EQ(b.rope->ShownLag(), 0.0f);
    EXPECT_EQ(Shown(*b.rope), Particles(*b.rope));
    for (int frame = 0; frame < 3; ++frame) {
        runtime.Frame(kNs144);
        for (int i = 0; i < b.chain->ActiveLinkCount(); ++i) {
            const Vec3 link =
                b.chain->Links()[static_cast<std::size_t>(i)]->GetTransform().Position();
            ASSERT_GT(link.x, 49.9f) << frame << " link " << i;
            ASSERT_NEAR(link.y, 2.0f, 0.05f) << frame << " link " << i;
        }
    }

    // Grown and shrunk between substeps: every shown particle lies on the rope as shown before
    // the change (the new ones on its last segment), so no link jumps.
    struct Case {
        float length;
        int segments;
    };
    for (Case c : {Case{7.0f, 28}, Case{4.5f, 18}, Case{6.1f, 25}}) {
        do
            runtime.Frame(kNs144);
        while (b.rope->ShownLag() < 0.1f);
        const std::vector<Vec3> before = Shown(*b.rope);
        const int n = b.rope->ActiveSegments();
        b.cursor->SetLength(c.length);
        ASSERT_EQ(b.rope->ActiveSegments(), c.segments);
        const std::vector<Vec3> after = Shown(*b.rope);
        const int m = c.segments;
        for (int i = 0; i < std::min(n, m); ++i)
            EXPECT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)])
                << c.length << " particle " << i;
        EXPECT_LT(Vec3::Distance(after[static_cast<std::size_t>(m)], before.back()), 1e-6f)
            << c.length;
        for (int i = n; i < m; ++i) {
            const Vec3 expected =
                Vec3::Lerp(before[static_cast<std::size_t>(n - 1)], before.back(),
                           static_cast<float>(i - n + 1) / static_cast<float>(m - n + 1));
            EXPECT_LT(Vec3::Distance(after[static_cast<std::size_t>(i)], expected), 1e-5f)
                << c.length << " particle " << i;
        }
    }
}

} // namespace
} // namespace engine::testing

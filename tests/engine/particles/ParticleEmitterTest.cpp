#include "EmitterFixture.h"

#include "engine/math/Quat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace engine::testing {
namespace {

using ParticleEmitterTest = EmitterFixture;

TEST_F(ParticleEmitterTest, EmitMakesThatManyAtTheObjectWithItsSettings) {
    ParticleEmitter& e = MakeEmitter([](ParticleEmitter& p) {
        p.speed = 3;
        p.size = 0.5f;
        p.lifetime = 2;
    });
    // Zero and negative counts emit nothing and leave the total alone.
    e.Emit(0);
    e.Emit(-4);
    EXPECT_EQ(e.ParticleCount(), 0u);

    e.Emit(10);
    ASSERT_EQ(e.ParticleCount(), 10u);
    EXPECT_EQ(e.TotalEmitted(), 10u);
    for (std::size_t i = 0; i < e.ParticleCount(); ++i) {
        const Particle& p = e.At(i);
        EXPECT_EQ(p.position, kOrigin);
        EXPECT_NEAR(p.velocity.Length(), 3, 1e-4f);
        EXPECT_EQ(p.age, 0);
        EXPECT_EQ(p.lifetime, 2);
        EXPECT_EQ(p.size, 0.5f);
    }

    // Moved, it emits from where it is now.
    e.GetTransform().SetPosition({-5, 0, 0});
    e.Emit(1);
    EXPECT_EQ(e.At(10).position, (Vec3{-5, 0, 0}));

    // Clear empties the buffer but keeps the running total: 10 + 1 = 11.
    e.Clear();
    EXPECT_EQ(e.ParticleCount(), 0u);
    EXPECT_EQ(e.TotalEmitted(), 11u);
}

TEST_F(ParticleEmitterTest, ABurstBeyondTheBufferKeepsTheOldestAndDropsTheRest) {
    ParticleEmitter& e = MakeEmitter([](ParticleEmitter& p) { p.maxParticles = 8; });
    e.Emit(5);
    // One step ages the first five and moves them off the origin, so survivors can be told from
    // newcomers by age and place.
    runtime.Step();
    const Vec3 firstPlace = e.At(0).position;
    // Read when created: a later change makes no room.
    e.maxParticles = 100;
    // Three places are left, so three of these five are made and the total stops at 8.
    e.Emit(5);
    EXPECT_EQ(e.ParticleCount(), 8u);
    EXPECT_EQ(e.TotalEmitted(), 8u);
    EXPECT_EQ(e.At(0).position, firstPlace);
    EXPECT_FLOAT_EQ(e.At(4).age, kStep);
    EXPECT_EQ(e.At(7).age, 0);
    e.Emit(1);
    EXPECT_EQ(e.TotalEmitted(), 8u);
}

TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLifetime) {
    // Half a second is four steps. The first three have lived three steps when all 5 are counted
    // and die on the fourth; the later two are then two steps old and die two steps after that.
    ParticleEmitter& e = MakeEmitter([](ParticleEmitter& p) { p.lifetime = 0.5f; });
    e.Emit(3);
    runtime.Step(2);
    e.Emit(2);
    runtime.Step(1);
    EXPECT_EQ(e.ParticleCount(), 5u);
    runtime.Step(1); // the first three are 0.5 s old
    ASSERT_EQ(e.ParticleCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(e.At(i).age, 2 * kStep);
    runtime.Step(2);
    EXPECT_EQ(e.ParticleCount(), 0u);
    EXPECT_EQ(e.TotalEmitted(), 5u);
}

TEST_F(ParticleEmitterTest, DirectionsLieWithinTheConeAroundTheObjectsForwardAxis) {
    const float spreads[] = {0, 20, 90};
    for (float spread : spreads) {
        SCOPED_TRACE(spread);
        // Gravity is off and no step follows the burst, so the velocities still show the emission
        // directions.
        ParticleEmitter& e = MakeEmitter([&](ParticleEmitter& p) {
            p.spreadDegrees = spread;
            p.gravity = 0;
        });
        // Turned to face +X and tipped down a little.
        e.GetTransform().SetRotation(Quat::Euler(15, 90, 0));
        const Vec3 forward = e.GetTransform().Forward();
        e.Emit(200);
        float widest = 0;
        Vec3 sum{};
        for (std::size_t i = 0; i < e.ParticleCount(); ++i) {
            widest = std::max(widest, Vec3::Angle(forward, e.At(i).velocity));
            sum += e.At(i).velocity.Normalized();
        }
        EXPECT_LE(widest, spread + 0.05f);
        // The spread is used, and evenly: the widest is near the edge, the mean on the axis.
        EXPECT_GE(widest, spread * 0.8f);
        // Directions spread evenly about the axis cancel sideways, so their sum points along it.
        // The floor of 0.05 degrees allows for rounding when the spread is 0.
        EXPECT_LT(Vec3::Angle(forward, sum), std::max(spread * 0.2f, 0.05f));
    }
}

// An emitter with a sequence of its own leaves the global one where it was, and its bursts
// repeat from its seed.
TEST_F(ParticleEmitterTest, AnOwnSequenceLeavesTheGlobalOneAlone) {
    auto burst = [&](std::uint64_t seed) {
        Random::Seed(99);
        ParticleEmitter& e = MakeEmitter([&](ParticleEmitter& p) { p.ownRandomSeed = seed; });
        e.Emit(20);
        return std::pair{e.At(19).velocity, Random::NextUInt()};
    };
    Random::Seed(99);
    const std::uint32_t untouched = Random::NextUInt();
    const auto [first, globalAfter] = burst(5);
    EXPECT_EQ(globalAfter, untouched);
    EXPECT_EQ(burst(5).first, first);
    EXPECT_NE(burst(6).first, first);
    EXPECT_NE(burst(0).second, untouched) << "without one it draws from the global sequence";
}

TEST_F(ParticleEmitterTest, GravityPullsDownWhileTheyFly) {
    const float gravities[] = {0, 10};
    for (float gravity : gravities) {
        SCOPED_TRACE(gravity);
        ParticleEmitter& e = MakeEmitter([&](ParticleEmitter& p) {
            p.spreadDegrees = 0;
            p.speed = 4;
            p.gravity = gravity;
            // The lifetime outlasts the second simulated below, so the particle is still there to
            // read.
            p.lifetime = 10;
        });
        e.Emit(1);
        // Each step updates the velocity before the position. With gravity 10 the drop is 10 * (1
        // + 2 + ... + 8) / 64 = 5.625, against 5 for continuous motion.
        runtime.Step(8); // one second
        const Particle& p = e.At(0);
        EXPECT_NEAR(p.velocity.y, -gravity, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 4, 1e-4f);
        EXPECT_NEAR(p.position.z, kOrigin.z + 4, 1e-4f);
        // Below the start by about g t^2 / 2 (stepped, so a step's worth more).
        EXPECT_NEAR(p.position.y, kOrigin.y - gravity * (0.5f + kStep * 0.5f), 1e-4f);
        EXPECT_FLOAT_EQ(p.age, 1);
    }
}

} // namespace
} // namespace engine::testing

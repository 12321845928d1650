#include "EmitterFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every plain new in this test binary goes through here; only the ones made while counting
// is on are counted.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::testing {
namespace {

using ParticleAllocationTest = EmitterFixture;

TEST_F(ParticleAllocationTest, EmittingAndSteppingAllocateNothing) {
    ParticleEmitter& e = MakeEmitter([](ParticleEmitter& p) {
        p.maxParticles = 64;
        p.lifetime = 4;
    });

    Clock& clock = runtime.GetClock();
    long peak = 0;
    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 3 == 0)
            e.Emit(frame % 7 + 5); // often more than there is room for
        clock.Advance(Clock::kNsPerSecond / 8);
        scene.RunFrame(); // the per-frame updates of one frame
        peak = std::max(peak, static_cast<long>(e.ParticleCount()));
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // It did work: the buffer filled up and particles came and went.
    EXPECT_EQ(peak, 64);
    EXPECT_GT(e.TotalEmitted(), 64u);
}

} // namespace
} // namespace engine::testing

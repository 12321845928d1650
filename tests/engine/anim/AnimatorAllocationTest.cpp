#include "AnimatorFixture.h"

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

using AnimatorAllocationTest = AnimatorFixture;

TEST_F(AnimatorAllocationTest, PlayingAndSwitchingStatesAllocateNothing) {
    animator->AddState("Slide", Slide(1, true));
    animator->AddState("Once", Slide(0.5f, false));
    animator->Play("Slide");
    runtime.Step(2); // the first-active queue has run

    Clock& clock = runtime.GetClock();
    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 50 == 0)
            animator->Play(frame % 100 == 0 ? "Once" : "Slide");
        clock.Advance(Clock::kNsPerSecond / 8);
        scene.RunFrame(); // the per-frame updates of one frame
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // It did work: the last state is the loop, 50 frames in.
    EXPECT_EQ(animator->CurrentState(), "Slide");
    EXPECT_FLOAT_EQ(animator->StateTime(), 50 * kStep);
}

} // namespace
} // namespace engine::testing

#include "tests/support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every plain new of the test binary goes through here and is counted (the array and nothrow
// forms of the standard library call it too); the deletes free what it took from malloc.
namespace {
std::atomic<long> g_allocations{0};
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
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

long AllocationsSoFar() {
    return g_allocations.load(std::memory_order_relaxed);
}

} // namespace engine::testing

#pragma once

#include <cstdint>

namespace engine {

// The process-wide random source for randomness that need not replay from a saved seed.
//
// Generator: PCG32 (XSH-RR output, 64-bit LCG state, fixed stream 54). It is small, fast and
// statistically far better than an LCG's raw bits. The first draw seeds it from the clock
// unless Seed() was called before; tests call Seed() to get a fixed sequence.
// Main thread only, like the rest of the engine.
class Random {
public:
    Random() = delete;

    static void Seed(std::uint64_t seed);
    static void SeedFromClock();

    // 32 uniformly distributed bits.
    static std::uint32_t NextUInt();

    // Uniform over [0, 1], both ends included.
    static float Value();
    // Uniform over [min, max], both ends included (order of the bounds does not matter).
    static float Range(float min, float max);
    // Uniform over [min, max), upper bound excluded; min when max <= min.
    static int Range(int min, int max);

    // A sequence of its own, started from `seed` at its first use.
    struct Stream {
        std::uint64_t seed = 0;
        std::uint64_t state = 0;
        bool seeded = false;
    };

    // While one is alive, every draw comes from `stream` and the global sequence waits where it
    // was: what only looks random (sparks) then does not shift what the game draws after it.
    // Scopes nest; each restores what it found.
    class Aside {
    public:
        explicit Aside(Stream& stream);
        ~Aside();
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        Stream& stream_;
    };

private:
    static void Swap(Stream& stream);
};

} // namespace engine

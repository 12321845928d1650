#pragma once

#include <array>
#include <cstdint>

namespace game {

// Seeded generator for everything that must replay from a saved seed (level layouts, shuffles).
// Knuth's subtractive method with modulus 2^31 - 1. The sequence for a seed is part of the save
// format: do not change a single step. Arithmetic wraps at 32 bits exactly as the original
// generator's did, which matters only while seeding with large seeds.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int seed);

    // Seeded from the global random source: a fresh sequence on every run, unless the run
    // seeds that source to replay itself.
    static SubtractiveRandom Unseeded();

    // Next value in [0, 2^31 - 1).
    int Next();
    // Value in [min, max); min when the bounds are equal.
    int Next(int min, int max);

private:
    static constexpr std::int32_t kModulus = 2147483647;
    static constexpr std::int32_t kSeed = 161803398;

    std::array<std::int32_t, 56> state_{}; // index 0 unused, as in the recurrence
    int inext_ = 0;
    int inextp_ = 0;
};

} // namespace game

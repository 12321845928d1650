#pragma once

#include <cstdint>

namespace engine {

// A random sequence of its own: PCG32 (XSH-RR output, 64-bit LCG state, fixed stream 54), the
// generator of the process-wide Random. Something that draws often for its looks alone keeps
// one, so its draws leave the shared sequence (and whatever replays from it) as it was.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // 32 uniformly distributed bits.
    std::uint32_t NextUInt();
    // Uniform over [0, 1], both ends included.
    float Value();
    // Uniform over [min, max], both ends included (order of the bounds does not matter).
    float Range(float min, float max);
    // Uniform over [min, max), upper bound excluded; min when max <= min.
    int Range(int min, int max);

private:
    std::uint64_t state_ = 0;
};

} // namespace engine

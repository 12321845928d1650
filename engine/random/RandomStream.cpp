#include "engine/random/RandomStream.h"

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 turned into the odd increment PCG needs.
constexpr std::uint64_t kIncrement = (54ULL << 1u) | 1u;

std::uint32_t Step(std::uint64_t& state) {
    std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

} // namespace

void RandomStream::Seed(std::uint64_t seed) {
    state_ = 0;
    Step(state_);
    state_ += seed;
    Step(state_);
}

std::uint32_t RandomStream::NextUInt() {
    return Step(state_);
}

float RandomStream::Value() {
    // 24 bits fit a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    std::uint32_t bits = NextUInt() >> 8u;
    return static_cast<float>(bits) / 16777215.0f;
}

float RandomStream::Range(float min, float max) {
    double t = Value();
    // Weighted form in double: t == 0 gives min and t == 1 gives max exactly.
    return static_cast<float>((1.0 - t) * min + t * max);
}

int RandomStream::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Reject the low values that would make the modulo favour small results.
    std::uint32_t threshold = (0u - span) % span;
    for (;;) {
        std::uint32_t r = NextUInt();
        if (r >= threshold) {
            return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
        }
    }
}

} // namespace engine

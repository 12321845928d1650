#include "engine/random/Random.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 turned into the odd increment PCG needs.
constexpr std::uint64_t kIncrement = (54ULL << 1u) | 1u;

struct State {
    std::uint64_t state = 0;
    bool seeded = false;
};

State& Global() {
    static State s;
    return s;
}

std::uint32_t Step(std::uint64_t& state) {
    std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void SeedState(State& s, std::uint64_t seed) {
    s.state = 0;
    Step(s.state);
    s.state += seed;
    Step(s.state);
    s.seeded = true;
}

std::uint64_t ClockSeed() {
    auto wall =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    auto mono =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mix both so two processes started in the same tick still tend to differ.
    return wall ^ (mono * 0x9E3779B97F4A7C15ULL);
}

std::uint32_t NextFrom(State& s) {
    if (!s.seeded) {
        SeedState(s, ClockSeed());
    }
    return Step(s.state);
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    State& s = Global();
    SeedState(s, seed);
}

void Random::SeedFromClock() {
    Seed(ClockSeed());
}

std::uint32_t Random::NextUInt() {
    State& s = Global();
    return NextFrom(s);
}

float Random::Value() {
    // 24 bits fit a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    std::uint32_t bits = NextUInt() >> 8u;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    double t = Value();
    // Weighted form in double: t == 0 gives min and t == 1 gives max exactly.
    return static_cast<float>((1.0 - t) * min + t * max);
}

void Random::Swap(Stream& stream) {
    if (!stream.seeded) {
        State fresh;
        SeedState(fresh, stream.seed);
        stream.state = fresh.state;
        stream.seeded = true;
    }
    State& s = Global();
    std::swap(s.state, stream.state);
    std::swap(s.seeded, stream.seeded);
}

Random::Aside::Aside(Stream& stream) : stream_(stream) {
    Swap(stream_);
}

Random::Aside::~Aside() {
    Swap(stream_);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Reject the low values that would make the modulo favour small results.
    std::uint32_t threshold = (0u - span) % span;
    State& s = Global();
    for (;;) {
        std::uint32_t r = NextFrom(s);
        if (r >= threshold) {
            return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
        }
    }
}

} // namespace engine

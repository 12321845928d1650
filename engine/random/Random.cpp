#include "engine/random/Random.h"

#include "engine/random/RandomStream.h"

#include <chrono>

namespace engine {

namespace {

struct State {
    RandomStream stream;
    bool seeded = false;
};

State& Global() {
    static State s;
    return s;
}

std::uint64_t ClockSeed() {
    auto wall =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    auto mono =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mix both so two processes started in the same tick still tend to differ.
    return wall ^ (mono * 0x9E3779B97F4A7C15ULL);
}

// The shared sequence, seeded from the clock on the first draw unless seeded before.
RandomStream& Seeded() {
    State& s = Global();
    if (!s.seeded) {
        s.stream.Seed(ClockSeed());
        s.seeded = true;
    }
    return s.stream;
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    State& s = Global();
    s.stream.Seed(seed);
    s.seeded = true;
}

void Random::SeedFromClock() {
    Seed(ClockSeed());
}

std::uint32_t Random::NextUInt() {
    return Seeded().NextUInt();
}

float Random::Value() {
    return Seeded().Value();
}

float Random::Range(float min, float max) {
    return Seeded().Range(min, max);
}

int Random::Range(int min, int max) {
    return Seeded().Range(min, max);
}

} // namespace engine

/*
 * Expands the seed into a table of 55 numbers and then draws by subtracting one entry from
 * another. The constructor fills state_ and sets the two cursors 21 apart; Next() advances both,
 * wraps them past 55 to 1 and writes each result back, so every draw shapes later ones. The ranged
 * Next uses up exactly one such draw.
 */
#include "game/util/SubtractiveRandom.h"

#include "engine/random/Random.h"

#include <limits>

namespace game {

namespace {

// 32-bit two's-complement subtraction; the seeding steps rely on its wraparound.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace

SubtractiveRandom::SubtractiveRandom(int seed) {
    std::int32_t a = seed == std::numeric_limits<std::int32_t>::min() ? kModulus
                     : seed < 0                                       ? -seed
                                                                      : seed;
    std::int32_t mj = kSeed - a;
    state_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1..54 reaches each slot from 1 to 54 once: 21, 42, 8
        // and so on.
        int ii = (21 * i) % 55;
        state_[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) {
            mk += kModulus;
        }
        mj = state_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            std::int32_t v = WrapSub(state_[i], state_[1 + (i + 30) % 55]);
            if (v < 0) {
                v = WrapSub(v, -kModulus);
            }
            state_[i] = v;
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

SubtractiveRandom SubtractiveRandom::Unseeded() {
    return SubtractiveRandom(static_cast<int>(engine::Random::NextUInt()));
}

int SubtractiveRandom::Next() {
    if (++inext_ >= 56) {
        inext_ = 1;
    }
    if (++inextp_ >= 56) {
        inextp_ = 1;
    }
    std::int32_t r = WrapSub(state_[inext_], state_[inextp_]);
    if (r == kModulus) {
        --r;
    }
    if (r < 0) {
        r = WrapSub(r, -kModulus);
    }
    state_[inext_] = r;
    return r;
}

int SubtractiveRandom::Next(int min, int max) {
    double sample = static_cast<double>(Next()) / 2147483647.0;
    // Widened to 64 bits first, because max - min can exceed an int.
    double span = static_cast<double>(static_cast<std::int64_t>(max) - min);
    auto offset = static_cast<std::int64_t>(sample * span);
    return static_cast<int>(min + offset);
}

} // namespace game

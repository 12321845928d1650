/*
 * Computes MD5 over input that may arrive in pieces of any size. Update runs each full 64-byte
 * block through Transform, which folds it into the four state words, and keeps the remainder in
 * the buffer for the next call. Final feeds the padding and the length through Update as well, so
 * the last block takes the same path, then writes out the state and resets.
 */
#include "engine/hash/Md5.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation amounts, four per round.
constexpr unsigned kShift[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined for a 32-bit
// value. The table holds 4 to 23.
constexpr std::uint32_t RotateLeft(std::uint32_t x, unsigned n) {
    return (x << n) | (x >> (32u - n));
}

} // namespace

Md5::Digest16 Md5::Digest(std::span<const std::uint8_t> data) {
    Md5 md5;
    md5.Update(data);
    return md5.Final();
}

void Md5::Reset() {
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    buffer_.fill(0);
    length_ = 0;
}

void Md5::Update(std::span<const std::uint8_t> data) {
    if (data.empty())
        return; // an empty span may carry a null pointer, which memcpy must not see
    // The buffer's fill level is not stored but follows from the length, so it must be read before
    // the length grows.
    std::size_t used = static_cast<std::size_t>(length_ % 64);
    length_ += data.size();
    std::size_t pos = 0;
    if (used > 0) {
        std::size_t take = std::min(data.size(), 64 - used);
        std::memcpy(buffer_.data() + used, data.data(), take);
        pos = take;
        // Still short of a full block, so the bytes wait in the buffer.
        if (used + take < 64) {
            return;
        }
        Transform(buffer_.data());
    }
    // Whole blocks are hashed straight from the caller's memory, without a copy through the
    // buffer.
    for (; pos + 64 <= data.size(); pos += 64) {
        Transform(data.data() + pos);
    }
    if (pos < data.size()) {
        std::memcpy(buffer_.data(), data.data() + pos, data.size() - pos);
    }
}

Md5::Digest16 Md5::Final() {
    // Taken before padding, because the Update calls below add to length_ too.
    const std::uint64_t bitLength = length_ * 8u;
    // Pad with 0x80 then zeros up to 56 mod 64, then the bit length, little-endian.
    std::array<std::uint8_t, 72> pad{};
    pad[0] = 0x80;
    std::size_t used = static_cast<std::size_t>(length_ % 64);
    // With 3 bytes used, 53 bytes of padding reach 56. With 56 used, the length no longer fits in
    // this block, so 64 bytes run on to 56 in the next one.
    std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    Update(std::span(pad.data(), padLength));
    std::array<std::uint8_t, 8> len{};
    for (unsigned i = 0; i < 8; ++i) {
        len[i] = static_cast<std::uint8_t>(bitLength >> (8u * i));
    }
    // These 8 bytes complete the block, so Update transforms it and nothing is left pending.
    Update(len);

    Digest16 out{};
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned b = 0; b < 4; ++b) {
            out[4 * i + b] = static_cast<std::uint8_t>(state_[i] >> (8u * b));
        }
    }
    Reset();
    return out;
}

void Md5::Transform(const std::uint8_t* block) {
    std::uint32_t x[16];
    for (unsigned i = 0; i < 16; ++i) {
        // Words are built byte by byte, little-endian, so the result depends on neither the host's
        // byte order nor the alignment of the block.
        x[i] = static_cast<std::uint32_t>(block[4 * i]) |
               (static_cast<std::uint32_t>(block[4 * i + 1]) << 8u) |
               (static_cast<std::uint32_t>(block[4 * i + 2]) << 16u) |
               (static_cast<std::uint32_t>(block[4 * i + 3]) << 24u);
    }

    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (unsigned i = 0; i < 64; ++i) {
        std::uint32_t f;
        unsigned k;
        // Each round of 16 steps has its own mixing function and its own order of reading the
        // words; in round 1, k runs 1, 6, 11, 0 and so on.
        unsigned round = i / 16;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        std::uint32_t next = b + RotateLeft(a + f + kT[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the old state, rather than replacing it, chains this block to those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

} // namespace engine

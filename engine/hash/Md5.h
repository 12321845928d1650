#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// MD5 message digest (RFC 1321). Used for checksums and identifiers, not for security.
//
// Incremental use: Update() any number of times, then Final(). Final() returns the digest and
// resets the object, so it can hash the next message.
class Md5 {
public:
    using Digest16 = std::array<std::uint8_t, 16>;

    Md5() { Reset(); }

    static Digest16 Digest(std::span<const std::uint8_t> data);

    void Update(std::span<const std::uint8_t> data);
    Digest16 Final();
    void Reset();

private:
    void Transform(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state_{};
    std::array<std::uint8_t, 64> buffer_{};
    std::uint64_t length_ = 0; // bytes hashed so far
};

} // namespace engine

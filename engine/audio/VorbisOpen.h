#pragma once

// Shared by the whole decode and the streaming one; for engine/audio's own sources only (it
// needs the decoder's header).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A decoder opened inside one block of our own: what a stream can make it take is bounded.
// The caller closes `decoder`; `arena` must outlive it.
struct BoundedVorbis {
    std::unique_ptr<char[]> arena;
    std::size_t arenaBytes = 0;
    stb_vorbis* decoder = nullptr;
    stb_vorbis_info info{};
    // The setup and scratch the decoder takes from its block, with a margin.
    std::size_t needed = 0;
};

inline constexpr std::size_t kMaxVorbisArenaBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kVorbisArenaSlackBytes = 4096;

// Opens `bytes` (headers already checked, at most INT_MAX of them) in a block of `firstArenaBytes`,
// doubled while the decoder does not fit, up to kMaxVorbisArenaBytes; refuses formats we cannot
// play. False with the reason in `error`.
bool OpenBoundedVorbis(std::span<const unsigned char> bytes, std::size_t firstArenaBytes,
                       BoundedVorbis& out, std::string& error);

// A decoded float as a sample: a damaged stream decodes to any value, each must land in range.
// Both decodes round alike, so they give the same samples.
inline std::int16_t VorbisSample(float v) {
    if (!(v > -1.0f)) // NaN too
        return v < 0 ? std::int16_t{-32767} : std::int16_t{0};
    if (v >= 1.0f)
        return 32767;
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

} // namespace engine

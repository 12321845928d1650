#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// What the identification header and the first page say, for a reader that opens no decoder.
struct VorbisHeaders {
    int channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t serial = 0; // the stream's, from its first page
};

// Reads the three headers of an Ogg Vorbis stream (identification, comments, and the codebooks
// of the setup) and turns the stream away when their sizes do not fit what the stream holds.
// The decoder behind it trusts those sizes: counts that overflow its size sums make it write
// out of bounds. Past the codebooks it reads only as far as the submap count of each mapping
// (the decoder holds 15, the format allows 16); the rest is left to the decoder.
class VorbisHeaderCheck {
public:
    static bool Check(std::span<const unsigned char> bytes, std::string& error,
                      VorbisHeaders* headers = nullptr);
};

} // namespace engine

#include "engine/audio/VorbisDecoder.h"

#include "engine/audio/VorbisHeaderCheck.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

// The decoder works inside one block of our own: what a stream can make it take is bounded, and
// nothing it takes outlives the decode, whatever the stream holds. Real streams set up in
// about 200 KB.
constexpr std::size_t kFirstArenaBytes = 512 * 1024;
constexpr std::size_t kMaxArenaBytes = 8 * 1024 * 1024;
// Ten minutes of 48 kHz stereo is far less; a stream that claims more is not a game sound.
constexpr std::size_t kMaxSamples = std::size_t{1} << 26;

std::int16_t ToSample(float v) {
    if (!(v > -1.0f)) // NaN too
        return v < 0 ? std::int16_t{-32767} : std::int16_t{0};
    if (v >= 1.0f)
        return 32767;
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

struct CloseDecoder {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

} // namespace

bool VorbisDecoder::Recognises(std::span<const unsigned char> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::shared_ptr<AudioClip>
VorbisDecoder::Decode(std::string name, std::span<const unsigned char> bytes, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file is too large";
        return nullptr;
    }
    if (!VorbisHeaderCheck::Check(bytes, error))
        return nullptr;
    const int length = static_cast<int>(bytes.size());
    for (std::size_t arenaBytes = kFirstArenaBytes;; arenaBytes *= 2) {
        const bool canGrow = arenaBytes < kMaxArenaBytes;
        std::unique_ptr<char[]> arena(new char[arenaBytes]);
        stb_vorbis_alloc alloc{arena.get(), static_cast<int>(arenaBytes)};
        int failure = VORBIS__no_error;
        std::unique_ptr<stb_vorbis, CloseDecoder> decoder(
            stb_vorbis_open_memory(bytes.data(), length, &failure, &alloc));
        if (!decoder) {
            if (failure == VORBIS_outofmem && canGrow)
                continue;
            error = failure == VORBIS_outofmem ? "stream needs too much memory to decode"
                                               : "not a readable Ogg Vorbis stream";
            return nullptr;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(decoder.get());
        // Decoding takes its scratch from the same block: make sure it is there.
        if (info.setup_memory_required + static_cast<std::size_t>(info.temp_memory_required) +
                4096 >
            arenaBytes) {
            if (canGrow)
                continue;
            error = "stream needs too much memory to decode";
            return nullptr;
        }
        if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > INT_MAX) {
            error = "unsupported Vorbis stream format";
            return nullptr;
        }
        const auto channels = static_cast<std::size_t>(info.channels);
        std::vector<std::int16_t> samples;
        // Floats, turned into samples here: a damaged stream decodes to any value at all, and
        // each one must land in range.
        std::vector<float> chunk(4096 * channels);
        for (;;) {
            const int frames = stb_vorbis_get_samples_float_interleaved(
                decoder.get(), info.channels, chunk.data(), static_cast<int>(chunk.size()));
            if (frames <= 0)
                break;
            const std::size_t count = static_cast<std::size_t>(frames) * channels;
            if (samples.size() + count > kMaxSamples) {
                error = "stream is too long";
                return nullptr;
            }
            for (std::size_t i = 0; i < count; ++i)
                samples.push_back(ToSample(chunk[i]));
        }
        return std::make_shared<AudioClip>(std::move(name), info.channels,
                                           static_cast<int>(info.sample_rate), std::move(samples));
    }
}

} // namespace engine

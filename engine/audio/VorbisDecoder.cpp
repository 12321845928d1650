#include "engine/audio/VorbisDecoder.h"

#include "engine/audio/VorbisHeaderCheck.h"
#include "engine/audio/VorbisOpen.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Nothing the decoder takes outlives the decode, whatever the stream holds. Real streams set up
// in about 200 KB.
constexpr std::size_t kFirstArenaBytes = 512 * 1024;
// Ten minutes of 48 kHz stereo is far less; a stream that claims more is not a game sound.
constexpr std::size_t kMaxSamples = std::size_t{1} << 26;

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
    BoundedVorbis opened;
    if (!OpenBoundedVorbis(bytes, kFirstArenaBytes, opened, error))
        return nullptr;
    const std::unique_ptr<stb_vorbis, CloseDecoder> decoder(opened.decoder);
    const stb_vorbis_info& info = opened.info;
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
            samples.push_back(VorbisSample(chunk[i]));
    }
    return std::make_shared<AudioClip>(std::move(name), info.channels,
                                       static_cast<int>(info.sample_rate), std::move(samples));
}

} // namespace engine

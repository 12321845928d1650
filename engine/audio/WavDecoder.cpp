/*
 * Turns a RIFF/WAVE file into 16-bit samples in two stages. Decode first walks the chunks, keeping
 * the first format and the first data body in whichever order they come, and converts the samples
 * only once both are known. Until then the data is just a view into the caller's bytes. The
 * helpers that read numbers and tags check no bounds themselves, so their callers test the length
 * first.
 */
#include "engine/audio/WavDecoder.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

std::uint16_t U16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const unsigned char> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int bits = 0;
};

// Fills `format` from a fmt chunk's body; false with `error` when it is not PCM we can play.
bool ReadFormat(std::span<const unsigned char> body, Format& format, std::string& error) {
    if (body.size() < 16) {
        error = "format chunk is too short";
        return false;
    }
    std::uint16_t tag = U16(body, 0);
    // The extensible form names its real format in the first two bytes of its sub-format.
    if (tag == kFormatExtensible && body.size() >= 26)
        tag = U16(body, 24);
    // An extensible chunk under 26 bytes keeps its outer tag and is refused here as format 65534.
    if (tag != kFormatPcm) {
        error = "not PCM (format " + std::to_string(tag) + ")";
        return false;
    }
    format.channels = U16(body, 2);
    format.sampleRate = U32(body, 4);
    format.bits = U16(body, 14);
    if (format.channels == 0 || format.channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(format.channels);
        return false;
    }
    if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) {
        error = "unsupported sample rate " + std::to_string(format.sampleRate);
        return false;
    }
    // With the channel check above, this keeps the frame size in Decode from being zero, as it
    // divides by it.
    if (format.bits != 8 && format.bits != 16) {
        error = "unsupported sample size of " + std::to_string(format.bits) + " bits";
        return false;
    }
    return true;
}

} // namespace

bool WavDecoder::Recognises(std::span<const unsigned char> bytes) {
    return bytes.size() >= 12 && Tag(bytes, 0, "RIFF") && Tag(bytes, 8, "WAVE");
}

std::shared_ptr<AudioClip>
WavDecoder::Decode(std::string name, std::span<const unsigned char> bytes, std::string& error) {
    if (!Recognises(bytes)) {
        error = bytes.size() < 12 ? "file is too short for a WAVE header" : "not a RIFF/WAVE file";
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    std::span<const unsigned char> data;
    bool haveData = false;

    // Chunks follow the 12-byte header: a tag, a size and a body padded to an even length. The
    // RIFF size is often wrong in the wild, so the file's own end bounds the walk.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t bodyAt = at + 8;
        const bool isData = Tag(bytes, at, "data");
        // The loop condition keeps `bodyAt` within the file, so the subtraction cannot wrap;
        // adding `size` to an offset instead could, where size_t is 32 bits.
        if (size > bytes.size() - bodyAt) {
            error = isData ? "data chunk runs past the end of the file"
                           : "chunk runs past the end of the file";
            return nullptr;
        }
        const auto body = bytes.subspan(bodyAt, size);
        // A repeated format or data chunk is stepped over unread, like a chunk of an unknown kind.
        if (Tag(bytes, at, "fmt ") && !haveFormat) {
            if (!ReadFormat(body, format, error))
                return nullptr;
            haveFormat = true;
        } else if (isData && !haveData) {
            data = body;
            haveData = true;
        }
        // A body of 5 bytes at 20 puts the next chunk at 26. If the last pad byte is missing, `at`
        // lands one past the end and the loop simply stops.
        at = bodyAt + size + (size & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (!haveData) {
        error = "no data chunk";
        return nullptr;
    }

    const std::size_t bytesPerSample = static_cast<std::size_t>(format.bits / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(format.channels);
    // Dividing first drops a partial last frame: 10 bytes of 16-bit stereo make 2 frames, so 4
    // samples. An empty data chunk gives a clip with no samples.
    const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(format.channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned 8-bit is centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        // For 16-bit the cast restores the sign, so 0xFFFF becomes -1.
        if (format.bits == 8)
            samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
        else
            samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
    }
    return std::make_shared<AudioClip>(std::move(name), format.channels,
                                       static_cast<int>(format.sampleRate), std::move(samples));
}

} // namespace engine

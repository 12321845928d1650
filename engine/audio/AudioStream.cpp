#include "engine/audio/AudioStream.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisHeaderCheck.h"
#include "engine/audio/VorbisOpen.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// As for a whole decode: the decoder's memory is one bounded block of our own.
// The first try fits the shipped track (about 170 KB): the decoder it opens is kept for playing.
constexpr std::size_t kFirstArenaBytes = 256 * 1024;
// Frames decoded per call into the float scratch.
constexpr std::size_t kChunkFrames = 1024;
// Twelve hours of 48 kHz audio is far beyond any track: a length past it is a damaged last page.
constexpr std::size_t kMaxStreamFrames = std::size_t{1} << 31;

std::string Reason(int code) {
    switch (code) {
    case VORBIS_outofmem:
        return "stream needs too much memory to decode";
    case VORBIS_unexpected_eof:
        return "stream is cut short";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_continued_packet_flag_invalid:
    case VORBIS_incorrect_stream_serial_number:
        return "damaged Ogg page";
    case VORBIS_seek_invalid:
    case VORBIS_seek_failed:
        return "cannot seek in the stream";
    default:
        return "damaged Vorbis data";
    }
}

std::string Seconds(std::size_t frames, int rate) {
    const double s = static_cast<double>(frames) / rate;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// The Ogg CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, start 0.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}();

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The page at `at` when it is whole and its checksum holds; its size, else 0.
std::size_t WholePage(std::span<const unsigned char> bytes, std::size_t at) {
    if (bytes.size() - at < 27 || std::memcmp(bytes.data() + at, "OggS", 4) != 0 ||
        bytes[at + 4] != 0)
        return 0;
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at - 27 < segments)
        return 0;
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        size += bytes[at + 27 + i];
    if (bytes.size() - at < size)
        return 0;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The checksum field itself counts as zeros.
        const unsigned char b = (i >= 22 && i < 26) ? 0 : bytes[at + i];
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ b) & 0xFF];
    }
    return crc == Le32(bytes.data() + at + 22) ? size : 0;
}

// The stream's length in frames: the granule position of its last whole page of this stream,
// looked for within the last 64 KB (a page is never longer), where the decoder's own length
// lookup looks too. None when there is no such page or it gives no position.
std::optional<std::uint64_t> LastGranule(std::span<const unsigned char> bytes,
                                         std::uint32_t serial) {
    if (bytes.size() < 27)
        return std::nullopt;
    const std::size_t lowest = bytes.size() > 65536 ? bytes.size() - 65536 : 0;
    for (std::size_t at = bytes.size() - 27;; --at) {
        if (bytes[at] == 'O' && Le32(bytes.data() + at + 14) == serial && WholePage(bytes, at)) {
            std::uint64_t granule = 0;
            for (int i = 7; i >= 0; --i)
                granule = (granule << 8) | bytes[at + 6 + static_cast<std::size_t>(i)];
            if (granule == ~std::uint64_t{0}) // no packet ends on it: damaged
                return std::nullopt;
            return granule;
        }
        if (at == lowest)
            return std::nullopt;
    }
}

// Every decoder a stream has opened, for the process.
std::uint64_t& OpenedCount() {
    static std::uint64_t count = 0;
    return count;
}

// Opens a decoder in `arena`; null with `failure` set when it does not fit or does not open.
stb_vorbis* OpenIn(const std::vector<unsigned char>& bytes, char* arena, std::size_t arenaBytes,
                   int& failure) {
    stb_vorbis_alloc alloc{arena, static_cast<int>(arenaBytes)};
    failure = VORBIS__no_error;
    return stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &failure, &alloc);
}

} // namespace

std::shared_ptr<AudioClip> AudioStream::OpenClip(std::string name, std::vector<unsigned char> bytes,
                                                 std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file is too large";
        return nullptr;
    }
    VorbisHeaders headers;
    if (!VorbisHeaderCheck::Check(bytes, error, &headers))
        return nullptr;
    if (headers.sampleRate > static_cast<std::uint32_t>(INT_MAX)) {
        error = "unsupported Vorbis stream format";
        return nullptr;
    }
    const std::optional<std::uint64_t> length = LastGranule(bytes, headers.serial);
    if (!length) {
        error = "stream has no readable last page";
        return nullptr;
    }
    if (*length >= kMaxStreamFrames) {
        error = "stream is too long";
        return nullptr;
    }
    // No decoder yet: its setup is most of what opening one costs, and a device that plays
    // nothing never needs it. The first stream works out how much memory it takes.
    return std::make_shared<AudioClip>(std::move(name), headers.channels,
                                       static_cast<int>(headers.sampleRate),
                                       static_cast<std::size_t>(*length), std::move(bytes), 0);
}

std::unique_ptr<AudioStream> AudioStream::Open(AudioClip& clip, std::string& error) {
    std::shared_ptr<const std::vector<unsigned char>> encoded = clip.Encoded();
    if (!clip.IsStreamed() || !encoded) {
        error = "clip has no stream data";
        return nullptr;
    }
    std::unique_ptr<AudioStream> stream(new AudioStream());
    stb_vorbis_info info{};
    if (clip.StreamDecoderBytes() == 0) {
        BoundedVorbis opened;
        if (!OpenBoundedVorbis(*encoded, kFirstArenaBytes, opened, error))
            return nullptr;
        stream->decoder_ = opened.decoder;
        stream->arena_ = std::move(opened.arena);
        stream->arenaBytes_ = opened.arenaBytes;
        info = opened.info;
        clip.decoderBytes_ = opened.needed;
    } else {
        stream->arenaBytes_ =
            std::clamp(clip.StreamDecoderBytes(), kVorbisArenaSlackBytes, kMaxVorbisArenaBytes);
        stream->arena_.reset(new char[stream->arenaBytes_]);
        int failure = VORBIS__no_error;
        stream->decoder_ = OpenIn(*encoded, stream->arena_.get(), stream->arenaBytes_, failure);
        if (!stream->decoder_) {
            error = "cannot open the stream again: " + Reason(failure);
            return nullptr;
        }
        info = stb_vorbis_get_info(stream->decoder_);
    }
    ++OpenedCount();
    if (info.channels != clip.Channels() ||
        static_cast<long long>(info.sample_rate) != clip.SampleRate()) {
        error = "stream changed its format";
        return nullptr;
    }
    stream->encoded_ = std::move(encoded);
    stream->Prepare(clip);
    return stream;
}

std::uint64_t AudioStream::DecodersOpened() {
    return OpenedCount();
}

void AudioStream::Prepare(const AudioClip& clip) {
    channels_ = clip.Channels();
    sampleRate_ = clip.SampleRate();
    totalFrames_ = clip.Frames();
    blockFrames_ = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(kBlockSeconds * clip.SampleRate())));
    const auto channels = static_cast<std::size_t>(channels_);
    for (Block& block : ring_)
        block.samples.resize(blockFrames_ * channels);
    scratch_.resize(kChunkFrames * channels);
}

AudioStream::~AudioStream() {
    if (decoder_)
        stb_vorbis_close(decoder_);
}

std::size_t AudioStream::SampleBytes() const {
    std::size_t bytes = scratch_.capacity() * sizeof(float);
    for (const Block& block : ring_)
        bytes += block.samples.capacity() * sizeof(std::int16_t);
    return bytes;
}

bool AudioStream::Fill(std::size_t frame, bool loop, std::string& error) {
    if (totalFrames_ == 0)
        return true;
    frame = std::min(frame, totalFrames_ - 1);
    const std::size_t current = frame / blockFrames_ * blockFrames_;

    // Let go of the blocks already played; a frame none of them holds starts over there.
    std::size_t passed = 0;
    while (passed < count_ && BlockAt(passed).firstFrame != current)
        ++passed;
    if (passed == count_) {
        if (count_ > 0 || serial_ > 0)
            ++epoch_;
        count_ = 0;
        head_ = 0;
    } else {
        head_ = (head_ + passed) % kBlocks;
        count_ -= passed;
    }

    std::size_t decoded = 0;
    while (count_ < kBlocks && (count_ == 0 || decoded < 1)) {
        std::size_t start = current;
        if (count_ > 0) {
            const Block& last = BlockAt(count_ - 1);
            start = last.firstFrame + last.frames;
            if (start >= totalFrames_) {
                if (!loop)
                    break;
                start = 0;
            }
        }
        if (!DecodeBlock(start, error))
            return false;
        ++decoded;
    }
    return true;
}

bool AudioStream::DecodeBlock(std::size_t start, std::string& error) {
    if (start != decoderFrame_) {
        const int ok = start == 0 ? stb_vorbis_seek_start(decoder_)
                                  : stb_vorbis_seek(decoder_, static_cast<unsigned>(start));
        if (!ok) {
            error = Reason(stb_vorbis_get_error(decoder_)) + " at " + Seconds(start, sampleRate_);
            return false;
        }
        decoderFrame_ = start;
    }
    Block& block = ring_[(head_ + count_) % kBlocks];
    const std::size_t wanted = std::min(blockFrames_, totalFrames_ - start);
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t ask = std::min(wanted - got, kChunkFrames);
        const int frames = stb_vorbis_get_samples_float_interleaved(
            decoder_, channels_, scratch_.data(), static_cast<int>(ask * channels));
        if (frames <= 0) {
            const int code = stb_vorbis_get_error(decoder_);
            error = (code == VORBIS__no_error ? std::string("stream ends early") : Reason(code)) +
                    " at " + Seconds(start + got, sampleRate_) + " of " +
                    Seconds(totalFrames_, sampleRate_);
            // The decoder's place is unknown now: seek before the next block.
            decoderFrame_ = SIZE_MAX;
            return false;
        }
        const std::size_t count = static_cast<std::size_t>(frames) * channels;
        std::transform(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(count),
                       block.samples.begin() + static_cast<std::ptrdiff_t>(got * channels),
                       VorbisSample);
        got += static_cast<std::size_t>(frames);
    }
    decoderFrame_ += got;
    block.serial = ++serial_;
    block.firstFrame = start;
    block.frames = got;
    ++count_;
    return true;
}

} // namespace engine

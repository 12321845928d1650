#include "engine/audio/AudioStream.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisHeaderCheck.h"
#include "engine/audio/VorbisOpen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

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
    if (!VorbisHeaderCheck::Check(bytes, error))
        return nullptr;
    BoundedVorbis opened;
    if (!OpenBoundedVorbis(bytes, kFirstArenaBytes, opened, error))
        return nullptr;
    // Owns the decoder from here, with its block.
    std::unique_ptr<AudioStream> spare(new AudioStream());
    spare->decoder_ = opened.decoder;
    spare->arena_ = std::move(opened.arena);
    spare->arenaBytes_ = opened.arenaBytes;
    stb_vorbis* decoder = opened.decoder;
    const stb_vorbis_info& info = opened.info;
    const std::size_t needed = opened.needed;
    // Walks to the last page and back to the first audio.
    const unsigned length = stb_vorbis_stream_length_in_samples(decoder);
    if (length == 0xFFFFFFFFu) { // the decoder's "unknown"
        error = "stream has no readable last page";
        return nullptr;
    }
    if (length >= kMaxStreamFrames) {
        error = "stream is too long";
        return nullptr;
    }
    // The decoder reads `bytes` in place: moving the vector into the clip keeps its storage.
    auto clip = std::make_shared<AudioClip>(std::move(name), info.channels,
                                            static_cast<int>(info.sample_rate), length,
                                            std::move(bytes), needed);
    spare->encoded_ = clip->Encoded();
    spare->Prepare(*clip);
    clip->spare_ = std::move(spare);
    return clip;
}

std::unique_ptr<AudioStream> AudioStream::Open(AudioClip& clip, std::string& error) {
    std::shared_ptr<const std::vector<unsigned char>> encoded = clip.Encoded();
    if (!clip.IsStreamed() || !encoded) {
        error = "clip has no stream data";
        return nullptr;
    }
    if (clip.spare_ && clip.spare_->encoded_ == encoded)
        return std::move(clip.spare_);
    clip.spare_.reset();
    std::unique_ptr<AudioStream> stream(new AudioStream());
    stream->arenaBytes_ =
        std::clamp(clip.StreamDecoderBytes(), kVorbisArenaSlackBytes, kMaxVorbisArenaBytes);
    stream->arena_.reset(new char[stream->arenaBytes_]);
    int failure = VORBIS__no_error;
    stream->decoder_ = OpenIn(*encoded, stream->arena_.get(), stream->arenaBytes_, failure);
    if (!stream->decoder_) {
        error = "cannot open the stream again: " + Reason(failure);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream->decoder_);
    if (info.channels != clip.Channels() ||
        static_cast<long long>(info.sample_rate) != clip.SampleRate()) {
        error = "stream changed its format";
        return nullptr;
    }
    stream->encoded_ = std::move(encoded);
    stream->Prepare(clip);
    return stream;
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

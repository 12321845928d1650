#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

class AudioClip;

// One playback's decoder over a streamed clip: it keeps only the few blocks of samples about to
// be heard, decoded at the audio step as playback reaches them, so a long track holds a second
// of samples instead of all of them. Blocks sit at fixed frames of the clip (block k starts at
// k × BlockFrames()), which makes what a stream plays exactly what a whole decode holds.
class AudioStream {
public:
    static constexpr std::size_t kBlocks = 4;
    static constexpr double kBlockSeconds = 0.25;

    struct Block {
        std::uint64_t serial = 0; // one more for every block decoded: a device queues the new ones
        std::size_t firstFrame = 0;
        std::size_t frames = 0;
        std::vector<std::int16_t> samples; // frames × channels in use, room for a whole block
    };

    // Reads what streaming needs from Ogg Vorbis bytes (headers checked first, the format from
    // them, the length from the last page) without opening a decoder; none with the reason when
    // they do not serve.
    static std::shared_ptr<AudioClip> OpenClip(std::string name, std::vector<unsigned char> bytes,
                                               std::string& error);
    // A decoder for a streamed clip; none with the reason when it cannot be set up. The clip's
    // first one finds how much memory its decoder needs and tells the clip, so later ones take
    // just that.
    static std::unique_ptr<AudioStream> Open(AudioClip& clip, std::string& error);
    // Decoders opened by Open so far in this process: setting one up is the dear part of a
    // stream, and a device that plays nothing never asks for one.
    static std::uint64_t DecodersOpened();
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Makes the blocks cover the clip from `frame` on: the block holding it, then one more block
    // a call (the next, or the first again when looping) until kBlocks are ready, so a start
    // costs one block. A frame outside the blocks held throws them away and decodes from
    // there (Epoch changes). False, with the reason, when the stream turns out to be damaged.
    bool Fill(std::size_t frame, bool loop, std::string& error);

    // The blocks held, in the order they play.
    std::size_t BlockCount() const { return count_; }
    const Block& BlockAt(std::size_t i) const { return ring_[(head_ + i) % kBlocks]; }
    // Changes whenever the held blocks stop following on from the ones before.
    std::uint64_t Epoch() const { return epoch_; }
    std::size_t BlockFrames() const { return blockFrames_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // The clip data it decodes from: a stream is for one clip's data only.
    const void* Source() const { return encoded_.get(); }
    // Memory it holds: the sample blocks and the decoder's own block.
    std::size_t SampleBytes() const;
    std::size_t DecoderBytes() const { return arenaBytes_; }

private:
    AudioStream() = default;
    // Sizes the blocks and scratch for the clip's format.
    void Prepare(const AudioClip& clip);
    bool DecodeBlock(std::size_t start, std::string& error);

    std::shared_ptr<const std::vector<unsigned char>> encoded_;
    std::unique_ptr<char[]> arena_;
    std::size_t arenaBytes_ = 0;
    stb_vorbis* decoder_ = nullptr;
    int channels_ = 1;
    int sampleRate_ = 1;
    std::size_t totalFrames_ = 0;
    std::size_t blockFrames_ = 1;
    std::size_t decoderFrame_ = 0; // the next frame the decoder gives
    std::array<Block, kBlocks> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t epoch_ = 0;
    std::vector<float> scratch_;
};

} // namespace engine

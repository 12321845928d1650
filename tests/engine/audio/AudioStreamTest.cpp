// Streamed clips: what a stream hands the device, block after block and round the loop, is
// exactly what a whole decode holds; memory stays a few blocks; damage stops the source.
#include "AudioFixture.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string_view>

namespace engine::testing {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadTheme() {
    std::ifstream in(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Sounds/Music/Theme.ogg",
                     std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Hears as a card would: every new block of a streamed voice goes on the tape in turn; a
// restart or a jump starts a new tape at the first block held.
class TapeDevice : public AudioDevice {
public:
    const std::string& Name() const override { return name_; }
    void Update(std::span<const VoiceState> voices, Vec3) override {
        for (const VoiceState& v : voices) {
            if (!v.stream)
                continue;
            const AudioStream& s = *v.stream;
            maxBlocks = std::max(maxBlocks, s.BlockCount());
            if (v.playId != playId_ || s.Epoch() != epoch_) {
                playId_ = v.playId;
                epoch_ = s.Epoch();
                tape.clear();
                lastSerial_ = 0;
                ++restarts;
                tapeStart = s.BlockCount() ? s.BlockAt(0).firstFrame : 0;
            }
            for (std::size_t i = 0; i < s.BlockCount(); ++i) {
                const AudioStream::Block& b = s.BlockAt(i);
                if (b.serial <= lastSerial_)
                    continue;
                if (lastSerial_ != 0) {
                    EXPECT_EQ(b.serial, lastSerial_ + 1) << "a block was never handed over";
                }
                lastSerial_ = b.serial;
                const auto n = static_cast<std::ptrdiff_t>(b.frames * std::size_t(s.Channels()));
                tape.insert(tape.end(), b.samples.begin(), b.samples.begin() + n);
            }
        }
    }

    std::vector<std::int16_t> tape;
    std::size_t tapeStart = 0;
    std::size_t maxBlocks = 0;
    int restarts = 0;

private:
    std::string name_ = "Tape";
    std::uint64_t playId_ = 0;
    std::uint64_t epoch_ = 0;
    std::uint64_t lastSerial_ = 0;
};

class AudioStreamTest : public AudioWorld {
protected:
    AudioStreamTest() {
        auto owned = std::make_unique<TapeDevice>();
        tape = owned.get();
        AudioSystem::SetDevice(std::move(owned));
        device = nullptr;
        theme = ReadTheme();
        std::string error;
        whole = AudioClips::Decode("Theme", theme, error);
        EXPECT_NE(whole, nullptr) << error;
    }

    std::shared_ptr<AudioClip> Streamed(const Bytes& bytes) {
        WriteBytes(content.path() / "Music/Theme.ogg", bytes);
        return AudioClips::LoadStreamed("Music/Theme");
    }
    // The whole decode from `from` on, round the loop, as long as the tape.
    void ExpectTapeIsTheWholeDecode() {
        ASSERT_NE(whole, nullptr);
        const std::span<const std::int16_t> pcm = whole->Samples();
        ASSERT_FALSE(pcm.empty());
        std::size_t mismatch = tape->tape.size();
        for (std::size_t i = 0; i < tape->tape.size(); ++i) {
            if (tape->tape[i] != pcm[(tape->tapeStart + i) % pcm.size()]) {
                mismatch = i;
                break;
            }
        }
        EXPECT_EQ(mismatch, tape->tape.size()) << "first differing sample";
    }

    Bytes theme;
    std::shared_ptr<AudioClip> whole;
    TapeDevice* tape = nullptr;
};

TEST_F(AudioStreamTest, PlaysTheWholeDecodeSampleForSampleAcrossBlocksAndTheLoop) {
    auto clip = Streamed(theme);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(clip->Frames(), whole->Frames());
    EXPECT_EQ(clip->Channels(), whole->Channels());
    EXPECT_EQ(clip->SampleRate(), whole->SampleRate());

    AudioSource* source = MakeSource(clip);
    source->loop = true;
    source->Play();
    runtime.Step();
    // A start decodes one block, then one more a frame until four are ahead.
    ASSERT_NE(source->Stream(), nullptr);
    EXPECT_EQ(source->Stream()->BlockCount(), 1u);
    runtime.Step(3);
    EXPECT_EQ(source->Stream()->BlockCount(), AudioStream::kBlocks);

    // Past the loop point (9.6 s) and on into the second round.
    runtime.Step(60 * 12);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(tape->restarts, 1);
    EXPECT_EQ(tape->maxBlocks, AudioStream::kBlocks);
    EXPECT_GT(tape->tape.size(), whole->Frames() + 22050u);
    ExpectTapeIsTheWholeDecode();
}

// A long track holds a few blocks of samples, however long it plays.
TEST_F(AudioStreamTest, HoldsAFewBlocksNotTheTrack) {
    auto clip = Streamed(theme);
    ASSERT_NE(clip, nullptr);
    AudioSource* source = MakeSource(clip);
    source->loop = true;
    source->Play();
    runtime.Step();
    const std::size_t held = source->Stream()->SampleBytes();
    const std::size_t block = source->Stream()->BlockFrames() * sizeof(std::int16_t);
    runtime.Step(60 * 25); // more than two rounds
    EXPECT_EQ(source->Stream()->SampleBytes(), held);
    // The blocks and a little float scratch.
    EXPECT_LT(held, AudioStream::kBlocks * block + 8192);
    EXPECT_LT(held, whole->Frames() * sizeof(std::int16_t) / 8);
    // The first play takes over the decoder the clip was read with.
    EXPECT_GE(source->Stream()->DecoderBytes(), clip->StreamDecoderBytes());

    source->Stop();
    EXPECT_EQ(source->Stream(), nullptr) << "a stopped source lets go of its decoder";
    source->Play();
    runtime.Step();
    ASSERT_NE(source->Stream(), nullptr);
    EXPECT_EQ(source->Stream()->DecoderBytes(), clip->StreamDecoderBytes())
        << "later ones open a decoder of just the size it needs";
}

// Played again, mid-track or after the end, it starts from the first sample.
TEST_F(AudioStreamTest, PlayStartsAgainFromTheFirstSample) {
    auto clip = Streamed(theme);
    ASSERT_NE(clip, nullptr);
    AudioSource* source = MakeSource(clip);
    source->Play();
    runtime.Step(200);
    source->Play();
    runtime.Step(90);
    EXPECT_EQ(tape->restarts, 2);
    EXPECT_EQ(tape->tapeStart, 0u);
    EXPECT_GT(tape->tape.size(), 22050u);
    ExpectTapeIsTheWholeDecode();

    // A one-shot ends when played through, then plays again from the start.
    runtime.Step(60 * 10);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    runtime.Step(30);
    EXPECT_EQ(tape->restarts, 3);
    EXPECT_EQ(tape->tapeStart, 0u);
    ExpectTapeIsTheWholeDecode();
}

std::size_t PageNear(const Bytes& bytes, std::size_t at) {
    const std::string_view magic = "OggS";
    return static_cast<std::size_t>(std::search(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                bytes.end(), magic.begin(), magic.end()) -
                                    bytes.begin());
}

// A page broken halfway through the file stops the source with the reason, and only it.
TEST_F(AudioStreamTest, ADamagedPageMidFileStopsTheSourceWithTheReason) {
    Bytes damaged = theme;
    const std::size_t page = PageNear(damaged, damaged.size() / 2);
    ASSERT_LT(page + 4, damaged.size());
    damaged[page] = 'X';
    auto clip = Streamed(damaged);
    ASSERT_NE(clip, nullptr) << "its headers and last page are whole";
    AudioSource* source = MakeSource(clip);
    AudioSource* other = MakeSource(MakeClip(20));
    source->loop = true;
    source->Play();
    other->Play();
    int frames = 0;
    while (source->IsPlaying() && frames < 60 * 12) {
        runtime.Step();
        ++frames;
    }
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_GT(frames, 60 * 2) << "it played up to the damage";
    EXPECT_EQ(source->Stream(), nullptr);
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Audio: Theme stopped:", "damaged", " s of "}), 1);
    // What it played before the damage was right.
    ExpectTapeIsTheWholeDecode();
}

// Bits flipped anywhere, or a file cut short: a clip that loads plays until it cannot, and
// what does not load says why. Nothing crashes.
TEST_F(AudioStreamTest, RandomDamageNeverCrashes) {
    std::mt19937 random(11);
    std::vector<Bytes> files;
    for (std::size_t cut : {theme.size() / 3, theme.size() - 100})
        files.emplace_back(theme.begin(), theme.begin() + static_cast<std::ptrdiff_t>(cut));
    for (int round = 0; round < 6; ++round) {
        Bytes bytes = theme;
        std::uniform_int_distribution<std::size_t> at(4000, bytes.size() - 1);
        for (int i = 0; i < 30; ++i)
            bytes[at(random)] ^= static_cast<unsigned char>(1u << (i % 8));
        files.push_back(std::move(bytes));
    }
    for (const Bytes& bytes : files) {
        auto clip = Streamed(bytes);
        if (!clip) {
            EXPECT_EQ(log.CountWith(LogType::Warning, {"Cannot load audio file"}), 1);
            log.Clear();
            continue;
        }
        AudioSource* source = MakeSource(clip);
        source->Play();
        runtime.Step(60 * 11);
        EXPECT_FALSE(source->IsPlaying());
        log.Clear();
    }
}

} // namespace
} // namespace engine::testing

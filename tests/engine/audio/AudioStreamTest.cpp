// Streamed clips: what a stream hands the device, block after block and round the loop, is
// exactly what a whole decode holds; memory stays a few blocks; damage stops the source.
#include "AudioFixture.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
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
    // The first play opens its decoder in a roomy block and tells the clip what it needed.
    EXPECT_GT(clip->StreamDecoderBytes(), 0u);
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

// Without a sound card nothing is decoded, and no decoder is even set up: the clip's length and
// format come from its headers and last page. A card that wants samples gets them at once.
TEST_F(AudioStreamTest, NoDecoderIsOpenedUntilADeviceWantsSamples) {
    AudioSystem::SetDevice(std::make_unique<SilentDevice>());
    tape = nullptr;
    const std::uint64_t before = AudioStream::DecodersOpened();
    auto clip = Streamed(theme);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), whole->Frames());
    EXPECT_EQ(clip->StreamDecoderBytes(), 0u);
    AudioSource* source = MakeSource(clip);
    source->loop = true;
    source->Play();
    runtime.Step(60 * 3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 3.0f, 0.05f);
    EXPECT_EQ(source->Stream(), nullptr);
    EXPECT_EQ(AudioStream::DecodersOpened(), before);

    auto owned = std::make_unique<TapeDevice>();
    tape = owned.get();
    AudioSystem::SetDevice(std::move(owned));
    runtime.Step(30);
    ASSERT_NE(source->Stream(), nullptr);
    EXPECT_EQ(AudioStream::DecodersOpened(), before + 1);
    EXPECT_GT(tape->tape.size(), 0u);
    ExpectTapeIsTheWholeDecode();
}

struct Page {
    std::size_t at = 0, size = 0;
};

std::vector<Page> Pages(const Bytes& bytes) {
    std::vector<Page> pages;
    for (std::size_t at = 0; at + 27 <= bytes.size();) {
        const std::size_t segments = bytes[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += bytes[at + 27 + i];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

std::uint64_t Granule(const Bytes& bytes, const Page& page) {
    std::uint64_t g = 0;
    for (int i = 7; i >= 0; --i)
        g = (g << 8) | bytes[page.at + 6 + static_cast<std::size_t>(i)];
    return g;
}

// Writes the page's checksum again after an edit.
void Reseal(Bytes& bytes, const Page& page) {
    for (std::size_t i = 22; i < 26; ++i)
        bytes[page.at + i] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size; ++i) {
        crc ^= std::uint32_t{bytes[page.at + i]} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (std::size_t i = 0; i < 4; ++i)
        bytes[page.at + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
}

// The length is the position of the last whole page: garbage after it is passed over, a last
// page cut short or broken gives the one before, and one that gives no position is refused.
TEST_F(AudioStreamTest, TheLengthComesFromTheLastWholePage) {
    const std::vector<Page> pages = Pages(theme);
    ASSERT_GT(pages.size(), 3u);
    const Page last = pages.back(), before = pages[pages.size() - 2];
    ASSERT_EQ(last.at + last.size, theme.size());
    const struct {
        const char* name;
        std::function<void(Bytes&)> edit;
        std::optional<std::uint64_t> frames; // none: refused
    } cases[] = {
        {"Whole", [](Bytes&) {}, whole->Frames()},
        {"GarbageAfter", [](Bytes& b) { b.insert(b.end(), 3000, 'O'); }, whole->Frames()},
        {"LastPageCutShort", [](Bytes& b) { b.resize(b.size() - 100); }, Granule(theme, before)},
        {"LastPageBroken", [&](Bytes& b) { b[last.at + last.size / 2] ^= 0x10; },
         Granule(theme, before)},
        {"LastPageGivesNoPosition",
         [&](Bytes& b) {
             std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(last.at + 6), 8, 0xFF);
             Reseal(b, last);
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = theme;
        c.edit(bytes);
        std::string error;
        auto clip = AudioStream::OpenClip("Theme", bytes, error);
        if (!c.frames) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_EQ(error, "stream has no readable last page");
            continue;
        }
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Frames(), *c.frames);
        EXPECT_EQ(clip->Channels(), whole->Channels());
        EXPECT_EQ(clip->SampleRate(), whole->SampleRate());
    }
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

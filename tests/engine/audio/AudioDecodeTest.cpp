/*
 * Feeds whole sound files as byte vectors to AudioClips::Decode, and in one test to
 * AudioStream::OpenClip, and holds them to one contract: a clip, or null with a reason in the
 * error string. Small wave files are built in memory with WavBytes, as a table of cases and as
 * every shorter prefix of one good file. Ogg input is the shipped theme, read from the source
 * content folder and then cut, bit-flipped or patched at header offsets, or a stored fuzz input.
 * For the Ogg header checks the error text is compared too, so a refusal for another reason does
 * not pass.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string_view>

namespace engine::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// A rejected case gives only the first three members, since the test reads nothing past them for
// it. The expected samples are interleaved by channel and 16-bit, whatever the sample width in the
// file.
struct WavCase {
    const char* what;
    Bytes bytes;
    bool decodes;
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples{};
};

class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, DecodesPcmAndRejectsWhatDoesNotMakeSense) {
    const WavCase& c = GetParam();
    std::string error;
    auto clip = AudioClips::Decode("Clip", c.bytes, error);
    // Returning here also keeps rejected cases, whose channels are 0, away from the division by
    // channels below.
    if (!c.decodes) {
        EXPECT_EQ(clip, nullptr);
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    // A frame is one sample for every channel, so the stereo case's 6 samples make 3 frames.
    EXPECT_EQ(clip->Frames(), c.samples.size() / static_cast<std::size_t>(c.channels));
    EXPECT_EQ(std::vector<std::int16_t>(clip->Samples().begin(), clip->Samples().end()), c.samples);
    EXPECT_FLOAT_EQ(clip->Length(),
                    static_cast<float>(clip->Frames()) / static_cast<float>(c.rate));
}

// 56 bytes: 12 of header, 24 of format chunk and 20 of data chunk holding 3 frames. The truncation
// test cuts this same file, so the "stereo16" case is what shows that the uncut one decodes.
const Bytes kStereo =
    WavBytes().Header().Format(2, 44100, 16).Samples16({1, -1, 2, -2, 3, -3}).Bytes();

// An 8-bit value v becomes (v - 128) * 256, so 255 gives 32512 and 0 gives -32768. The partial
// frame has 6 data bytes at 4 bytes a frame, so one frame {1, 2} is kept and the lone 3 dropped.
// The extensible format chunk is 40 bytes: the usual 16, a 2-byte extension size, and 22 more
// whose sub-format starts with 1 for PCM. The chunk size 0xFFFFFFFF would wrap a 32-bit offset it
// was added to, so it tests the bounds check harder than a size of 1000 does.
INSTANTIATE_TEST_SUITE_P(
    Files, WavDecodeTest,
    ::testing::Values(
        WavCase{"mono16",
                WavBytes()
                    .Header()
                    .Format(1, 22050, 16)
                    .Samples16({0, 1000, -1000, 32767, -32768})
                    .Bytes(),
                true,
                1,
                22050,
                {0, 1000, -1000, 32767, -32768}},
        // 8-bit samples are unsigned around 128.
        WavCase{"mono8",
                WavBytes().Header().Format(1, 8000, 8).Chunk("data", {128, 255, 0, 129}).Bytes(),
                true,
                1,
                8000,
                {0, 32512, -32768, 256}},
        WavCase{"stereo16", kStereo, true, 2, 44100, {1, -1, 2, -2, 3, -3}},
        // Unknown chunks anywhere are skipped, an odd-sized one with its pad byte.
        WavCase{"extra chunks",
                WavBytes()
                    .Header()
                    .Chunk("LIST", {1, 2, 3})
                    .Format(1, 1000, 16)
                    .Chunk("fact", {0, 0, 0, 0})
                    .Samples16({5, 6})
                    .Chunk("junk", {9})
                    .Bytes(),
                true,
                1,
                1000,
                {5, 6}},
        // A half frame at the end of the data is left out.
        WavCase{"partial frame",
                WavBytes().Header().Format(2, 1000, 16).Chunk("data", {1, 0, 2, 0, 3, 0}).Bytes(),
                true,
                2,
                1000,
                {1, 2}},
        WavCase{"extensible pcm",
                WavBytes()
                    .Header()
                    .Tag("fmt ")
                    .U32(40)
                    .U16(0xFFFE)
                    .U16(1)
                    .U32(1000)
                    .U32(2000)
                    .U16(2)
                    .U16(16)
                    .U16(22)
                    .U16(16)
                    .U32(4)
                    .U16(1)
                    .Raw(Bytes(14, 0))
                    .Samples16({4})
                    .Bytes(),
                true,
                1,
                1000,
                {4}},
        WavCase{"empty", Bytes{}, false},
        WavCase{"truncated header", Bytes{'R', 'I', 'F', 'F', 0, 0}, false},
        WavCase{"not wave", WavBytes().Tag("RIFF").U32(4).Tag("AVI ").Bytes(), false},
        WavCase{
            "data beyond the file",
            WavBytes().Header().Format(1, 1000, 16).Tag("data").U32(1000).Raw({1, 2, 3, 4}).Bytes(),
            false},
        WavCase{"chunk beyond the file",
                WavBytes().Header().Format(1, 1000, 16).Tag("LIST").U32(0xFFFFFFFF).Bytes(), false},
        WavCase{"zero channels", WavBytes().Header().Format(0, 1000, 16).Samples16({1}).Bytes(),
                false},
        WavCase{"zero rate", WavBytes().Header().Format(1, 0, 16).Samples16({1}).Bytes(), false},
        WavCase{"24-bit", WavBytes().Header().Format(1, 1000, 24).Chunk("data", {1, 2, 3}).Bytes(),
                false},
        WavCase{"float samples",
                WavBytes().Header().Format(1, 1000, 32, 3).Chunk("data", {0, 0, 0, 0}).Bytes(),
                false},
        WavCase{"short format",
                WavBytes().Header().Chunk("fmt ", {1, 0, 1, 0, 0, 0, 0, 0}).Samples16({1}).Bytes(),
                false},
        WavCase{"no format", WavBytes().Header().Samples16({1, 2}).Bytes(), false},
        WavCase{"no data", WavBytes().Header().Format(1, 1000, 16).Bytes(), false}),
    [](const ::testing::TestParamInfo<WavCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
        // must be unique in the suite. "24-bit" becomes "24_bit", so two cases may not differ in
        // punctuation alone.
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Every cut of a good file fails cleanly with a reason; only the whole file decodes.
TEST(WavDecodeCutsTest, EveryTruncationFailsWithAReason) {
    // Sizes run from 0 to 55. From 44 on, the header, format and data size are all present, and
    // only the sample bytes fall short of the 12 that the data chunk declares.
    for (std::size_t size = 0; size < kStereo.size(); ++size) {
        std::string error;
        const Bytes cut(kStereo.begin(), kStereo.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(AudioClips::Decode("Cut", cut, error), nullptr) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

// Garbage, behind either magic or none, never crashes; what does not decode says why.
TEST(AudioDecodeGarbageTest, RandomBytesNeverCrash) {
    // A fixed seed repeats the same bytes on every run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // The empty prefix with size 0 also covers a wholly empty input. The other two carry the
    // opening bytes of a real format, so the noise is not turned away merely for lacking them.
    const Bytes prefixes[] = {
        {}, {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'}, {'O', 'g', 'g', 'S'}};
    for (const Bytes& prefix : prefixes) {
        for (std::size_t size : {0u, 1u, 7u, 20u, 64u, 500u, 5000u}) {
            Bytes bytes = prefix;
            for (std::size_t i = 0; i < size; ++i)
                bytes.push_back(static_cast<unsigned char>(byte(random)));
            std::string error;
            // Noise may happen to decode, so either outcome is accepted and only a null clip has
            // to bring a reason.
            if (!AudioClips::Decode("Garbage", bytes, error)) {
                EXPECT_FALSE(error.empty());
            }
        }
    }
}

class ShippedSoundTest : public ::testing::Test {
protected:
    static Bytes Read(const char* path) {
        // A file that cannot be opened reads as an empty vector, not as an error, so callers
        // assert on the size or emptiness to tell a missing file from a decoding failure. Stream
        // buffer iterators copy each byte, white space included.
        std::ifstream in(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

// What scripts/make-sounds writes: mono at 22050 Hz, 16 notes of 0.6 s, and a 60 ms tap.
TEST_F(ShippedSoundTest, ThemeAndTapDecodeAsMade) {
    struct Shipped {
        const char* path;
        float seconds;
    };
    for (const Shipped& s :
         {Shipped{"Sounds/Music/Theme.ogg", 9.6f}, Shipped{"Sounds/Sounds/Tap.wav", 0.06f}}) {
        const Bytes bytes = Read(s.path);
        ASSERT_FALSE(bytes.empty()) << s.path;
        std::string error;
        auto clip = AudioClips::Decode("Shipped", bytes, error);
        ASSERT_NE(clip, nullptr) << s.path << ": " << error;
        EXPECT_EQ(clip->Channels(), 1) << s.path;
        EXPECT_EQ(clip->SampleRate(), 22050) << s.path;
        // The tolerance of 0.02 s is 441 frames at 22050 Hz.
        EXPECT_NEAR(clip->Length(), s.seconds, 0.02f) << s.path;
        // Not silence.
        std::int16_t peak = 0;
        for (std::int16_t v : clip->Samples())
            peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
        EXPECT_GT(peak, 1000) << s.path;
    }
}

// Gives the offset of the first match, or bytes.size() when there is none. The callers index from
// the result without testing it, so what they look for has to be in the file.
std::size_t Find(const Bytes& bytes, std::string_view what) {
    auto at = std::search(bytes.begin(), bytes.end(), what.begin(), what.end());
    return static_cast<std::size_t>(at - bytes.begin());
}

// Header sizes the decoder would trust are checked first: each lie is turned away by name.
TEST_F(ShippedSoundTest, OggHeadersThatLieAboutTheirSizesAreRefused) {
    const Bytes theme = Read("Sounds/Music/Theme.ogg");
    struct Lie {
        const char* what;
        std::function<void(Bytes&)> tell;
        const char* error;
    };
    // Each lie overwrites one or two bytes at fixed offsets from a marker. A Vorbis header packet
    // opens with a type byte and "vorbis", 7 bytes together. In the comment header the 4-byte
    // vendor length follows, so offset 10 is its high byte and 0x7F there claims over 2 billion
    // bytes. In the identification header a 4-byte version comes next, which puts the channel
    // count at offset 11.
    const Lie lies[] = {
        {"comment count beyond the packet",
         [](Bytes& b) {
             const std::size_t header = Find(b, "\x03vorbis");
             const std::size_t vendor = header + 7;
             // Skips the 4-byte length and the vendor text itself. Only the low length byte is
             // read, which is right while the text is under 256 bytes.
             const std::size_t count = vendor + 4 + b[vendor]; // vendor names are short
             // The high byte of the little-endian comment count: 0x20 claims at least 536,870,912
             // comments.
             b[count + 3] = 0x20;
         },
         "comment"},
        {"vendor beyond the packet", [](Bytes& b) { b[Find(b, "\x03vorbis") + 10] = 0x7F; },
         "comment"},
        {"codebook of too many values",
         [](Bytes& b) {
             // The 3-byte codebook marker is followed by 2 bytes of dimensions and 3 of entries,
             // low byte first. With both high bytes at 0xFF there are at least 65280 dimensions
             // and 16711680 entries, about 10^12 values.
             const std::size_t book = Find(b, "BCV");
             b[book + 4] = 0xFF; // dimensions' high byte
             b[book + 7] = 0xFF; // entries' high byte
         },
         "setup"},
        {"seven channels too many", [](Bytes& b) { b[Find(b, "\x01vorbis") + 11] = 15; }, "format"},
    };
    for (const Lie& lie : lies) {
        // A fresh copy each time, so the lies do not add up and each refusal has a single cause.
        Bytes bytes = theme;
        lie.tell(bytes);
        std::string error;
        EXPECT_EQ(AudioClips::Decode("Lie", bytes, error), nullptr) << lie.what;
        EXPECT_NE(error.find(lie.error), std::string::npos) << lie.what << ": " << error;
    }
}

// Found by fuzz/FuzzOgg.cpp, each undefined in the decoder (the sanitizer build stops on it):
// a lookup-1 codebook of many dimensions made it convert 2^40 or so to an int; a 31-bit
// codeword made it shift 1 into the sign bit. Both are refused by the header check.
TEST_F(ShippedSoundTest, CodebooksBeyondWhatTheDecoderComputesSafelyAreRefused) {
    for (const char* file : {"lookup1-overflow.ogg", "long-codeword.ogg"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "../fuzz/corpus/ogg" / file,
                         std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(in), {});
        // Guards against a missing or shortened corpus file, which would also be refused but for
        // the wrong reason.
        ASSERT_EQ(bytes.size(), 4096u);
        std::string error;
        EXPECT_EQ(AudioClips::Decode("Fuzzed", bytes, error), nullptr);
        EXPECT_EQ(error, "damaged Vorbis setup header");
    }
}

// Found by fuzz/FuzzOgg.cpp: a mapping of 16 submaps, which the format allows, made the decoder
// write the 16th submap's floor past the end of its 15-entry table. The header check reads the
// setup as far as the mappings and refuses it, whole or streamed; 15 still decodes.
TEST_F(ShippedSoundTest, MappingsOfMoreSubmapsThanTheDecoderHoldsAreRefused) {
    // The two files sit on either side of the limit, so a check that is one too strict fails here
    // as well as one that is too loose.
    const struct {
        const char* file;
        bool decodes;
    } cases[] = {{"sixteen-submaps.ogg", false}, {"small-15-submaps.ogg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "../fuzz/corpus/ogg" /
                             c.file,
                         std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(bytes.empty());
        // Decoding whole and opening as a stream are separate entry points, so each gets its own
        // error string and must report the refusal itself.
        std::string error, streamError;
        const auto clip = AudioClips::Decode("Fuzzed", bytes, error);
        const auto streamed = AudioStream::OpenClip("Fuzzed", bytes, streamError);
        if (c.decodes) {
            ASSERT_NE(clip, nullptr) << error;
            EXPECT_EQ(clip->Channels(), 2);
            EXPECT_GT(clip->Frames(), 0u);
            EXPECT_NE(streamed, nullptr) << streamError;
        } else {
            EXPECT_EQ(clip, nullptr);
            EXPECT_EQ(error, "damaged Vorbis setup header");
            EXPECT_EQ(streamed, nullptr);
            EXPECT_EQ(streamError, "damaged Vorbis setup header");
        }
    }
}

// A cut or damaged stream gives a clip or a reason, never a crash.
TEST_F(ShippedSoundTest, DamagedOggNeverCrashes) {
    const Bytes theme = Read("Sounds/Music/Theme.ogg");
    // Keeps the 4000-byte cut below inside the vector.
    ASSERT_GT(theme.size(), 4000u);
    std::mt19937 random(7);
    for (std::size_t cut : {5ul, 60ul, 400ul, 4000ul, theme.size() / 2}) {
        Bytes bytes(theme.begin(), theme.begin() + static_cast<std::ptrdiff_t>(cut));
        std::string error;
        if (!AudioClips::Decode("Cut", bytes, error)) {
            EXPECT_FALSE(error.empty()) << cut;
        }
    }
    for (int round = 0; round < 8; ++round) {
        Bytes bytes = theme;
        // Damage starts at byte 4 so that the "OggS" magic survives and the input still looks like
        // Ogg.
        std::uniform_int_distribution<std::size_t> at(4, bytes.size() - 1);
        // The flipped bit moves from 0 to 7 and round again, so the 20 flips in a round touch low
        // and high bits alike. The generator carries on between rounds, which gives each round
        // different positions.
        for (int i = 0; i < 20; ++i)
            bytes[at(random)] ^= static_cast<unsigned char>(1u << (i % 8));
        std::string error;
        if (!AudioClips::Decode("Damaged", bytes, error)) {
            EXPECT_FALSE(error.empty()) << round;
        }
    }
}

} // namespace
} // namespace engine::testing

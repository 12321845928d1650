// Runs with or without a sound card: without one, TryOpen says so and gives none; with one,
// the device follows a few frames of voices and lets go of what it no longer needs.
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace engine::testing {
namespace {

std::shared_ptr<AudioClip> Tone(int channels, float seconds) {
    constexpr int kRate = 22050;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(3000 * std::sin(static_cast<double>(i) * 0.05));
    return std::make_shared<AudioClip>("Tone", channels, kRate, std::move(samples));
}

TEST(OpenAlDeviceTest, OpensOrSaysThereIsNoDevice) {
    LogCapture log;
    std::unique_ptr<AudioDevice> opened = OpenAlDevice::TryOpen();
    if (!opened) {
        EXPECT_EQ(log.CountWith(LogType::Log, {"Audio: no sound device, playing silent"}), 1);
        GTEST_SKIP() << "no sound device here";
    }
    auto* device = dynamic_cast<OpenAlDevice*>(opened.get());
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->Name().empty());

    auto mono = Tone(1, 0.5f);
    auto stereo = Tone(2, 0.5f);
    auto surround = Tone(6, 0.5f);
    std::vector<VoiceState> voices(4);
    voices[0] = {1, 10, mono.get(), 0.0f, 0.5f, true, false, 0, {}};
    voices[1] = {2, 11, stereo.get(), 0.1f, 0.5f, true, true, 1, {2, 0, 0}};
    voices[2] = {3, 12, surround.get(), 0.2f, 0.5f, false, false, 0, {}}; // held
    voices[3] = {4, 13, mono.get(), 0.3f, 0.0f, true, false, 0, {}};      // same clip again
    for (int frame = 0; frame < 5; ++frame) {
        for (VoiceState& v : voices)
            v.time += 1.0f / 60;
        device->Update(voices, {0, 0, 0});
    }
    EXPECT_EQ(device->VoiceCount(), 4u);
    EXPECT_EQ(device->BufferCount(), 3u) << "one buffer per clip";

    // Replayed, resumed, one voice gone, and the surround clip let go of entirely.
    voices[0].playId = 20;
    voices[0].time = 0;
    voices[2].playing = true;
    voices.pop_back();
    device->Update(voices, {1, 0, 0});
    EXPECT_EQ(device->VoiceCount(), 3u);
    voices.erase(voices.begin() + 2);
    surround.reset();
    device->Update(voices, {1, 0, 0});
    EXPECT_EQ(device->VoiceCount(), 2u);
    EXPECT_EQ(device->BufferCount(), 2u);

    device->Update({}, {});
    EXPECT_EQ(device->VoiceCount(), 0u);
}

// A streamed track: its blocks are queued as the engine decodes them, on a handful of buffers
// reused round the loop, and a restart or a switch to a whole clip lets them go.
TEST(OpenAlDeviceTest, QueuesAStreamOnAFewBuffers) {
    LogCapture log;
    std::unique_ptr<AudioDevice> opened = OpenAlDevice::TryOpen();
    if (!opened)
        GTEST_SKIP() << "no sound device here";
    auto* device = dynamic_cast<OpenAlDevice*>(opened.get());
    std::ifstream in(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Sounds/Music/Theme.ogg",
                     std::ios::binary);
    std::string error;
    auto clip = AudioStream::OpenClip(
        "Theme", std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), error);
    ASSERT_NE(clip, nullptr) << error;
    std::unique_ptr<AudioStream> stream = AudioStream::Open(*clip, error);
    ASSERT_NE(stream, nullptr) << error;

    VoiceState voice{1, 10, clip.get(), 0.0f, 0.5f, true, true, 0, {}, stream.get()};
    // Twelve seconds of engine time, past the loop point, at 60 frames a second.
    for (int frame = 0; frame < 720; ++frame) {
        voice.time = std::fmod(static_cast<float>(frame) / 60, clip->Length());
        const auto at =
            static_cast<std::size_t>(voice.time * static_cast<float>(clip->SampleRate()));
        ASSERT_TRUE(stream->Fill(at, true, error)) << error;
        voice.playing = frame < 300 || frame >= 330; // held for half a second
        device->Update({&voice, 1}, {});
        EXPECT_LE(device->StreamBufferCount(), 2 * AudioStream::kBlocks) << frame;
    }
    EXPECT_EQ(device->VoiceCount(), 1u);
    EXPECT_EQ(device->BufferCount(), 0u) << "no whole-clip buffer for a stream";

    voice.playId = 11;
    voice.time = 0;
    ASSERT_TRUE(stream->Fill(0, true, error)) << error;
    device->Update({&voice, 1}, {});
    EXPECT_LE(device->StreamBufferCount(), 2 * AudioStream::kBlocks);

    // The same voice on a whole clip, then gone.
    auto tone = Tone(1, 0.5f);
    voice = {1, 12, tone.get(), 0.0f, 0.5f, true, false, 0, {}, nullptr};
    device->Update({&voice, 1}, {});
    EXPECT_EQ(device->StreamBufferCount(), 0u);
    EXPECT_EQ(device->BufferCount(), 1u);
    device->Update({}, {});
    EXPECT_EQ(device->VoiceCount(), 0u);
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Audio"}), 0);
}

// A hidden page holds the output and lets it go again; the voices are followed throughout.
TEST(OpenAlDeviceTest, PausesAndResumesItsOutput) {
    LogCapture log;
    std::unique_ptr<AudioDevice> opened = OpenAlDevice::TryOpen();
    if (!opened)
        GTEST_SKIP() << "no sound device here";
    auto* device = dynamic_cast<OpenAlDevice*>(opened.get());
    auto tone = Tone(1, 0.5f);
    VoiceState voice{1, 10, tone.get(), 0.0f, 0.5f, true, true, 0, {}};
    device->Update({&voice, 1}, {});

    device->SetPaused(true);
    device->SetPaused(true);
    if (!device->CanPause()) {
        EXPECT_FALSE(device->Paused());
        EXPECT_EQ(log.CountWith(LogType::Log, {"cannot pause"}), 1) << "said once";
        GTEST_SKIP() << "this OpenAL has no ALC_SOFT_pause_device";
    }
    EXPECT_TRUE(device->Paused());
    voice.playId = 11;
    device->Update({&voice, 1}, {});
    EXPECT_EQ(device->VoiceCount(), 1u);
    EXPECT_EQ(device->BufferCount(), 1u);
    device->SetPaused(false);
    EXPECT_FALSE(device->Paused());
    device->SetPaused(true);
    opened.reset(); // closed while paused
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Audio"}), 0);
    EXPECT_EQ(log.CountWith(LogType::Error, {"Audio"}), 0);

    // The next device opens unpaused and plays.
    opened = OpenAlDevice::TryOpen();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(dynamic_cast<OpenAlDevice*>(opened.get())->Paused());
}

} // namespace
} // namespace engine::testing

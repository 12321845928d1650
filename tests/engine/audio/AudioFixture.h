#pragma once

// Clips and wave files made in memory, a device that records what the audio step tells it,
// and a runtime with the audio step over a content folder of its own.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// A silent mono clip of `seconds` at 1000 frames a second.
inline std::shared_ptr<AudioClip> MakeClip(float seconds, std::string name = "Clip") {
    const auto frames = static_cast<std::size_t>(seconds * 1000);
    return std::make_shared<AudioClip>(std::move(name), 1, 1000, std::vector<std::int16_t>(frames));
}

// A RIFF/WAVE file built piece by piece, so tests can bend any field.
class WavBytes {
public:
    WavBytes& Tag(const char* tag) {
        bytes_.insert(bytes_.end(), tag, tag + 4);
        return *this;
    }
    WavBytes& U16(std::uint16_t v) {
        bytes_.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes_.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    WavBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    WavBytes& Raw(const std::vector<unsigned char>& raw) {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    WavBytes& Header() { return Tag("RIFF").U32(0).Tag("WAVE"); } // size fixed by Bytes()
    WavBytes& Format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                     std::uint16_t tag = 1) {
        const auto block = static_cast<std::uint16_t>(channels * bits / 8);
        return Tag("fmt ")
            .U32(16)
            .U16(tag)
            .U16(channels)
            .U32(rate)
            .U32(rate * block)
            .U16(block)
            .U16(bits);
    }
    WavBytes& Chunk(const char* tag, const std::vector<unsigned char>& body) {
        Tag(tag).U32(static_cast<std::uint32_t>(body.size())).Raw(body);
        if (body.size() % 2)
            bytes_.push_back(0);
        return *this;
    }
    WavBytes& Samples16(const std::vector<std::int16_t>& samples) {
        Tag("data").U32(static_cast<std::uint32_t>(samples.size() * 2));
        for (std::int16_t s : samples)
            U16(static_cast<std::uint16_t>(s));
        return *this;
    }
    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> out = bytes_;
        if (out.size() >= 8) {
            const auto riff = static_cast<std::uint32_t>(out.size() - 8);
            for (int i = 0; i < 4; ++i)
                out[4 + static_cast<std::size_t>(i)] =
                    static_cast<unsigned char>((riff >> (8 * i)) & 0xFF);
        }
        return out;
    }

private:
    std::vector<unsigned char> bytes_;
};

// A whole mono 16-bit file of `seconds` at 1000 Hz.
inline std::vector<unsigned char> MonoWav(float seconds) {
    return WavBytes()
        .Header()
        .Format(1, 1000, 16)
        .Samples16(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 7))
        .Bytes();
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Keeps a copy of every update, so tests can read what the device was told.
class RecordingDevice : public AudioDevice {
public:
    const std::string& Name() const override { return name_; }
    void Update(std::span<const VoiceState> voices, Vec3 listenerPosition) override {
        last.assign(voices.begin(), voices.end());
        listener = listenerPosition;
        ++updates;
    }
    // The last update's voice playing `clip`; none when it was not told of one.
    const VoiceState* Find(const AudioClip* clip) const {
        for (const VoiceState& v : last)
            if (v.clip == clip)
                return &v;
        return nullptr;
    }

    std::vector<VoiceState> last;
    Vec3 listener{};
    int updates = 0;

private:
    std::string name_ = "Recording";
};

class AudioWorld : public ::testing::Test {
protected:
    AudioWorld() {
        AudioListener::SetPaused(false);
        AudioListener::SetVolume(1);
        AudioListener::SetPosition({});
        auto recording = std::make_unique<RecordingDevice>();
        device = recording.get();
        AudioSystem::SetDevice(std::move(recording));
        previousRoot_ = Resources::ContentRoot();
        Resources::SetContentRoot(content.path());
    }
    ~AudioWorld() override {
        AudioSystem::SetDevice(nullptr);
        Resources::SetContentRoot(previousRoot_);
        AudioListener::SetPaused(false);
        AudioListener::SetVolume(1);
    }

    // A source on a new active object, playing `clip` when given.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr,
                            std::string name = "Source") {
        AudioSource* source =
            runtime.GetScene().CreateObject(std::move(name))->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    LogCapture log;
    TempFolder content;
    Runtime runtime;
    AudioSystem& audio = runtime.GetAudio();
    RecordingDevice* device = nullptr;

private:
    std::filesystem::path previousRoot_;
};

} // namespace engine::testing

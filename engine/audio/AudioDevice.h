#pragma once

#include "engine/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;
class AudioStream;

// What the audio step tells the device about one source in one frame.
struct VoiceState {
    std::uint64_t id = 0;     // stable per source object
    std::uint64_t playId = 0; // changes on each Play: restart from `time`
    const AudioClip* clip = nullptr;
    float time = 0;       // seconds into the clip, as the engine counts
    float volume = 1;     // after mute, output group and listener volume
    bool playing = false; // false: silent (stopped, ended or held)
    bool loop = false;
    float spatialBlend = 0;
    Vec3 position{};
    // A streamed clip's blocks about to play (the clip then has no samples); none otherwise.
    const AudioStream* stream = nullptr;
};

// Makes sound. The engine keeps all playback state; a device only follows it.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const std::string& Name() const = 0;
    // The voices of this frame; a voice id that no longer appears is gone.
    virtual void Update(std::span<const VoiceState> voices, Vec3 listenerPosition) = 0;
    // Whether it plays samples at all: streamed clips are decoded only for a device that does.
    virtual bool WantsSamples() const { return true; }
    // Holds all output (a hidden browser tab, a suspended app) and lets it go again; what the
    // engine counts meanwhile is untouched. A device that cannot pause ignores it.
    virtual void SetPaused(bool) {}
};

// The device used when there is no sound card (and in tests): hears nothing, does nothing.
class SilentDevice : public AudioDevice {
public:
    const std::string& Name() const override;
    void Update(std::span<const VoiceState>, Vec3) override {}
    bool WantsSamples() const override { return false; }
};

} // namespace engine

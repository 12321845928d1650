#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

namespace {

// Never destroyed, so a device is never closed behind the app's back during static teardown.
std::unique_ptr<AudioDevice>& DeviceSlot() {
    static auto* slot = new std::unique_ptr<AudioDevice>();
    return *slot;
}

// Keeps a streamed clip's blocks ahead of the source's time; false (logged) when the stream
// cannot go on, and the source then stops.
bool FeedStream(std::unique_ptr<AudioStream>& stream, AudioClip& clip, float time, bool loop) {
    std::string error;
    const void* data = clip.Encoded().get();
    if (!stream || stream->Source() != data) {
        stream.reset();
        stream = AudioStream::Open(clip, error);
    }
    if (stream) {
        const double frame = std::floor(static_cast<double>(time) * clip.SampleRate());
        if (stream->Fill(frame > 0 ? static_cast<std::size_t>(frame) : 0, loop, error))
            return true;
    }
    Log::Warning("Audio: " + clip.Name() + " stopped: " + error);
    return false;
}

} // namespace

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    DeviceSlot() = std::move(device);
}

AudioDevice& AudioSystem::Device() {
    static SilentDevice silent;
    std::unique_ptr<AudioDevice>& device = DeviceSlot();
    return device ? *device : silent;
}

void AudioSystem::Step(Scene& scene, const Clock& clock) {
    AudioClips::FinishDueLoads(clock);

    const float delta = clock.UnscaledDeltaTime();
    const float listenerVolume = AudioListener::Volume();
    voices_.clear();
    // Nothing is heard without a sound card: a streamed clip's time runs on, undecoded.
    const bool decode = Device().WantsSamples();
    AudioSource::Walk walk;
    const std::vector<AudioSource*>& sources = AudioSource::Registered();
    const std::size_t count = sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        AudioSource* source = sources[i];
        if (!source || &source->GetScene() != &scene || !source->started_)
            continue;
        // A clip taken away or dropped while playing ends the playback.
        if (!source->HasData()) {
            source->Stop();
            continue;
        }
        const AudioClip& clip = *source->clip;
        const bool held = source->IsHeld();
        if (!held) {
            source->time_ += delta;
            const float length = clip.Length();
            if (source->time_ >= length) {
                if (!source->loop || length <= 0) {
                    source->Stop();
                    continue;
                }
                source->time_ = std::fmod(source->time_, length);
            }
        }
        if (clip.IsStreamed() && decode &&
            !FeedStream(source->stream_, *source->clip, source->time_, source->loop)) {
            source->Stop();
            continue;
        }
        VoiceState& voice = voices_.emplace_back();
        voice.id = source->voiceId_;
        voice.playId = source->playId_;
        voice.clip = &clip;
        voice.time = source->time_;
        voice.volume = source->EffectiveVolume() * listenerVolume;
        voice.playing = !held;
        voice.loop = source->loop;
        voice.spatialBlend = source->spatialBlend;
        voice.position = source->GetTransform().Position();
        voice.stream = source->stream_.get();
    }
    Device().Update(voices_, AudioListener::Position());
}

} // namespace engine

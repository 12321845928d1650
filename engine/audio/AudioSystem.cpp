#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

namespace {

// Never destroyed, so a device is never closed behind the app's back during static teardown.
std::unique_ptr<AudioDevice>& DeviceSlot() {
    static auto* slot = new std::unique_ptr<AudioDevice>();
    return *slot;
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
    }
    Device().Update(voices_, AudioListener::Position());
}

} // namespace engine

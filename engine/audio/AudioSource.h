#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MixerGroup.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Plays one clip at the position of its object. Playback advances by real (unscaled) time at
// the audio step of each frame, in the engine itself, so what plays and when it ends is the
// same with a sound card or without one; the device only makes it heard. A disabled source
// keeps its place and goes on when enabled again.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<MixerGroup> output; // none: straight to the listener
    float volume = 1;
    bool mute = false;
    bool loop = false;
    int priority = 128;       // 0 most important .. 256 least
    bool playOnAwake = false; // plays when first enabled
    float spatialBlend = 0;   // 0 flat, 1 placed in the world
    bool ignoreListenerPause = false;

    // Starts the clip from its beginning (a source without a clip or without clip data plays
    // nothing and does not read as playing).
    void Play();
    void Stop();
    // Playing and advancing now: false once a one-shot clip has played through, after Stop, and
    // while held by the listener's pause (or disabled).
    bool IsPlaying() const;
    // Played, not stopped and not ended, but held by the listener's pause.
    bool IsHeld() const;
    // Seconds into the clip; back to 0 once stopped or ended.
    float Time() const { return time_; }
    // What the device plays: volume × the output's volume (each within 0..1), 0 when muted.
    float EffectiveVolume() const;
    // The decoder of a streamed clip while it plays; none otherwise.
    const AudioStream* Stream() const { return stream_.get(); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class AudioSystem;

    // The enabled sources of every scene, in the order they were enabled. A source removed
    // while the audio step walks them leaves a null slot, dropped when the walk ends.
    static const std::vector<AudioSource*>& Registered();
    struct Walk {
        Walk();
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };
    static void Register(AudioSource& source);
    static void Unregister(AudioSource& source);

    bool HasData() const;

    bool started_ = false; // Play called, not yet stopped or ended
    bool awake_ = false;   // enabled once: play-on-awake has had its chance
    float time_ = 0;
    std::uint64_t playId_ = 0;            // changes on every Play, so the device restarts its voice
    std::uint64_t voiceId_ = 0;           // unique per source, never reused
    std::unique_ptr<AudioStream> stream_; // a streamed clip's decoder, made at the audio step
};

} // namespace engine

/*
 * Keeps one process-wide list of enabled sources and the play state of each. Enabling lists a
 * source and may start it the first time; disabling or destroying unlists it. Code that goes
 * through the list must hold a Walk and skip nulls, since removal then blanks the slot instead of
 * shifting the others.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

namespace {

struct Roster {
    std::vector<AudioSource*> items;
    int walking = 0;
    bool holes = false;
};

// Never destroyed: sources may still unregister while statics are torn down at exit.
Roster& Sources() {
    static auto* roster = new Roster();
    return *roster;
}

// Voice and play ids share this counter; it starts at 1, so playId_ 0 means not played yet.
std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

float Unit(float v) {
    return !(v > 0) ? 0.0f : std::min(v, 1.0f);
}

} // namespace

AudioSource::AudioSource() : voiceId_(NextId()) {}

AudioSource::~AudioSource() {
    Unregister(*this);
}

const std::vector<AudioSource*>& AudioSource::Registered() {
    return Sources().items;
}

AudioSource::Walk::Walk() {
    ++Sources().walking;
}
AudioSource::Walk::~Walk() {
    Roster& roster = Sources();
    // Walks can nest; only the last to end compacts, or an outer loop's indexes would shift.
    if (--roster.walking == 0 && roster.holes) {
        std::erase(roster.items, nullptr);
        roster.holes = false;
    }
}

void AudioSource::Register(AudioSource& source) {
    auto& items = Sources().items;
    if (std::find(items.begin(), items.end(), &source) == items.end())
        items.push_back(&source);
}

void AudioSource::Unregister(AudioSource& source) {
    Roster& roster = Sources();
    auto it = std::find(roster.items.begin(), roster.items.end(), &source);
    if (it == roster.items.end())
        return;
    if (roster.walking > 0) {
        *it = nullptr;
        roster.holes = true;
    } else {
        roster.items.erase(it);
    }
}

bool AudioSource::HasData() const {
    return clip && clip->LoadState() == AudioClip::DataState::Loaded;
}

void AudioSource::Play() {
    time_ = 0;
    // Without loaded data this ends earlier playback and leaves playId_ alone.
    started_ = HasData();
    if (started_)
        playId_ = NextId();
}

void AudioSource::Stop() {
    started_ = false;
    time_ = 0;
    stream_.reset(); // its memory goes back while nothing plays
}

bool AudioSource::IsPlaying() const {
    // Data is checked again, as the clip may be swapped or unloaded after Play.
    return started_ && HasData() && IsActiveAndEnabled() && !IsHeld();
}

bool AudioSource::IsHeld() const {
    return started_ && !ignoreListenerPause && AudioListener::IsPaused();
}

float AudioSource::EffectiveVolume() const {
    if (mute)
        return 0;
    // Clamped before multiplying: volume 2 with output 0.5 gives 0.5, not 1.
    return Unit(volume) * (output ? Unit(output->volume) : 1.0f);
}

void AudioSource::OnEnabled() {
    Register(*this);
    if (!awake_) {
        awake_ = true;
        if (playOnAwake)
            Play();
    }
}

void AudioSource::OnDisabled() {
    Unregister(*this);
}

void AudioSource::OnDestroyed() {
    // The destructor unlists again, which then finds nothing and returns.
    Unregister(*this);
}

} // namespace engine

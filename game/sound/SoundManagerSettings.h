#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerGroup.h"

#include <memory>
#include <vector>

namespace game {

// The sound service's designer asset, registered as settings "SoundManagerSettings", plus the
// volumes and mute switches the player chose, which live in the key-value store.
class SoundManagerSettings {
public:
    static constexpr const char* kMusicVolumeKey = "SM_MusicVolume";
    static constexpr const char* kSoundVolumeKey = "SM_SoundVolume";
    static constexpr const char* kMusicMuteKey = "SM_MusicMute";
    static constexpr const char* kSoundMuteKey = "SM_SoundMute";

    // Pause the pausable sounds while the time scale is below 0.1.
    bool AutoPause = true;
    float MusicVolumeCorrection = 1;
    float SoundVolumeCorrection = 1;
    // Seconds of a music fade-in and of a fade-out.
    float MusicFadeTime = 2;
    std::shared_ptr<engine::MixerGroup> MusicAudioMixerGroup;
    std::shared_ptr<engine::MixerGroup> SoundAudioMixerGroup;
    // Playable by their own names from the start.
    std::vector<std::shared_ptr<engine::AudioClip>> PreloadedLoadedClips;

    float _volumeMusic = 1;
    float _volumeSound = 1;
    bool _mutedMusic = false;
    bool _mutedSound = false;

    // Reads the four saved values; absent ones take their defaults (full volume, not muted).
    void LoadSaved();
    // Writes all four: music volume, sound volume, music mute, sound mute.
    void Save() const;
};

} // namespace game

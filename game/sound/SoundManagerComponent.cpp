/*
 * Forwards scene bindings to the static sound service and keeps no volume or mute state of its
 * own, so several of these components act on the same settings.
 */
#include "game/sound/SoundManagerComponent.h"

#include "game/sound/SoundManager.h"

namespace game {

void SoundManagerComponent::OnFirstActive() {
    if (!_music.empty())
        SoundManager::PlayMusic(_music);
}

void SoundManagerComponent::PlaySound(const std::string& name) {
    SoundManager::PlaySound(name);
}

void SoundManagerComponent::PlaySoundNotPausable(const std::string& name) {
    SoundManager::PlaySoundUI(name);
}

void SoundManagerComponent::ChangeSoundVolume(float volume) {
    SoundManager::SetSoundVolume(volume);
}

void SoundManagerComponent::ChangeMusicVolume(float volume) {
    SoundManager::SetMusicVolume(volume);
}

void SoundManagerComponent::ToggleMusicMuted() {
    // The new value comes from the service's current one, so the toggle stays right after the
    // switch was changed elsewhere.
    SoundManager::SetMusicMuted(!SoundManager::GetMusicMuted());
}

void SoundManagerComponent::ToggleSoundMuted() {
    SoundManager::SetSoundMuted(!SoundManager::GetSoundMuted());
}

} // namespace game

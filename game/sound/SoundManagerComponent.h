#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// The sound service's operations for interface bindings in the scene, plus an optional track
// that starts when the component first becomes active.
class SoundManagerComponent : public engine::Component {
public:
    // Designer value: the music to start; none when empty.
    std::string _music;

    void PlaySound(const std::string& name);
    void PlaySoundNotPausable(const std::string& name);
    void ChangeSoundVolume(float volume);
    void ChangeMusicVolume(float volume);
    void ToggleMusicMuted();
    void ToggleSoundMuted();

protected:
    void OnFirstActive() override;
};

} // namespace game

/*
 * Copies the chosen volume from SoundManager into the slider on the same object whenever the
 * volume event fires, staying subscribed from creation until destruction.
 */
#include "game/ui/SliderFollowsVolume.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "game/sound/SoundManager.h"

namespace game {

void SliderFollowsVolume::OnCreated() {
    SoundManager::OnVolumeChanged.Subscribe(this, &SliderFollowsVolume::Follow);
}

void SliderFollowsVolume::OnDestroyed() {
    SoundManager::OnVolumeChanged.Unsubscribe(this, &SliderFollowsVolume::Follow);
}

void SliderFollowsVolume::Follow() {
    // The slider is looked up at each event, so an object without one is simply passed over.
    if (auto* slider = Owner().GetComponent<engine::Slider>())
        slider->SetValueWithoutNotify(_volume == Volume::Music ? SoundManager::GetMusicVolume()
                                                               : SoundManager::GetSoundVolume());
}

} // namespace game

#include "game/ui/SoundSliderInit.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Slider.h"
#include "game/sound/SoundManager.h"

namespace game {

void SoundSliderInit::OnFirstActive() {
    auto* slider = Owner().GetComponent<engine::Slider>();
    if (!slider) {
        engine::Log::Warning("SoundSliderInit on \"" + Owner().Name() + "\" has no slider to set");
        return;
    }
    // Notifies: a listener bound to the volume hears the value it already has.
    slider->SetValue(SoundManager::GetSoundVolume());
}

} // namespace game

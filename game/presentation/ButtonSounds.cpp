/*
 * Binds a click handler to each listed button on creation, each playing the button cue, and drops
 * the bindings on destruction.
 */
#include "game/presentation/ButtonSounds.h"

#include "game/presentation/SoundCue.h"

namespace game {

void ButtonSounds::OnCreated() {
    for (const engine::Handle<engine::Button>& button : _buttons) {
        auto& click = clicks_.emplace_back(std::make_unique<engine::ClickBinding>());
        click->Bind(button.Get(), [] { SoundCue::Play(cues::kButton, true); });
    }
}

void ButtonSounds::OnDestroyed() {
    clicks_.clear();
}

} // namespace game

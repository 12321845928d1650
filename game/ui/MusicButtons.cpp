/*
 * Moves music and sound volume together between 0 and 1 with a pair of buttons. The music volume
 * alone decides which buttons show at first; after that each click sets both objects itself, so a
 * volume changed elsewhere does not alter them.
 */
#include "game/ui/MusicButtons.h"

#include "engine/ui/Button.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get())
        o->SetActive(active);
}

engine::Button* ButtonOf(const engine::Handle<engine::SceneObject>& object) {
    engine::SceneObject* o = object.Get();
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

} // namespace

void MusicButtons::OnFirstActive() {
    const float volume = SoundManager::GetMusicVolume();
    // The two tests overlap: at 0.5 both buttons show, at 0 just the off button, at 1 just the on
    // button.
    SetActive(_buttonOn, volume > 0);
    SetActive(_buttonOff, volume < 1);
    onClick_.Bind(ButtonOf(_buttonOn), [this] { ButtonOnClick(); });
    offClick_.Bind(ButtonOf(_buttonOff), [this] { ButtonOffClick(); });
}

void MusicButtons::OnDestroyed() {
    // The bound lambdas capture this, so the bindings must not outlive the component.
    onClick_.Reset();
    offClick_.Reset();
}

void MusicButtons::ButtonOnClick() {
    SoundManager::SetMusicVolume(0);
    SoundManager::SetSoundVolume(0);
    SetActive(_buttonOn, false);
    SetActive(_buttonOff, true);
}

void MusicButtons::ButtonOffClick() {
    SoundManager::SetMusicVolume(1);
    SoundManager::SetSoundVolume(1);
    SetActive(_buttonOn, true);
    SetActive(_buttonOff, false);
}

} // namespace game

/*
 * Binds the button on the same object to a soft restart, which replays the level without a scene
 * reload; only the bound press plays a sound.
 */
#include "game/core/ButtonSoftRestart.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/Stage.h"
#include "game/sound/SoundManager.h"

namespace game {

void ButtonSoftRestart::OnCreated() {
    click_.Bind(Owner().GetComponent<engine::Button>(), [this] { Pressed(); });
}

void ButtonSoftRestart::OnDestroyed() {
    click_.Reset();
}

void ButtonSoftRestart::Pressed() {
    SoundManager::PlaySound("Tap");
    Stage::SoftRestart();
}

void ButtonSoftRestart::Click() {
    Stage::SoftRestart();
}

} // namespace game

/*
 * Binds the button on the same object to a scene reload; a press plays the tap sound first, while
 * Click reloads silently.
 */
#include "game/core/ButtonRestart.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/Stage.h"
#include "game/sound/SoundManager.h"

namespace game {

void ButtonRestart::OnCreated() {
    click_.Bind(Owner().GetComponent<engine::Button>(), [this] { Pressed(); });
}

void ButtonRestart::OnDestroyed() {
    click_.Reset();
}

void ButtonRestart::Pressed() {
    SoundManager::PlaySound("Tap");
    Stage::Restart();
}

void ButtonRestart::Click() {
    Stage::Restart();
}

} // namespace game

#include "game/core/ButtonRestart.h"

#include "game/core/Stage.h"

namespace game {

void ButtonRestart::Click() {
    Stage::Restart();
}

} // namespace game

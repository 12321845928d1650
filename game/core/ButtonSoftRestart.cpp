#include "game/core/ButtonSoftRestart.h"

#include "game/core/Stage.h"

namespace game {

void ButtonSoftRestart::Click() {
    Stage::SoftRestart();
}

} // namespace game

/*
 * Hides the castle by deactivating its object, without destroying it.
 */
#include "game/capture/EnemyCastle.h"

#include "engine/core/SceneObject.h"

namespace game {

void EnemyCastle::Kill() {
    Owner().SetActive(false);
}

} // namespace game

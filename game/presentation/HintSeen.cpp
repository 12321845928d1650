/*
 * Stores a nonzero int per seen hint; an absent key reads as 0, meaning not seen.
 */
#include "game/presentation/HintSeen.h"

#include "engine/store/KeyValueStore.h"

namespace game {

bool HintSeen::IfSeen(std::string_view key) {
    return engine::KeyValueStore::Global().GetInt(key, 0) != 0;
}

void HintSeen::MarkSeen(std::string_view key) {
    if (!IfSeen(key))
        engine::KeyValueStore::Global().SetInt(key, 1);
}

} // namespace game

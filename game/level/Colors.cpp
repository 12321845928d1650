/*
 * Finds an owner's palette entry by scanning the list in order.
 */
#include "game/level/Colors.h"

namespace game {

const Colors::ColorState* Colors::Get(PinOwnerType type) const {
    for (const ColorState& state : _colors)
        if (state.ForPin == type)
            return &state;
    return nullptr;
}

} // namespace game

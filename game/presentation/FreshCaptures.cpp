/*
 * Remembers pins attacked while not conquered, and uses up each memory at its outcome. Attacked
 * must run before the pin changes hands.
 */
#include "game/presentation/FreshCaptures.h"

#include "game/level/PinPoint.h"

#include <algorithm>

namespace game {

void FreshCaptures::Attacked(PinPoint* pin) {
    // Drops dead handles and any older entry for this pin, so a pin is listed at most once.
    std::erase_if(attacked_,
                  [pin](const engine::Handle<PinPoint>& h) { return !h || h.Get() == pin; });
    if (pin && !pin->IfConquered())
        attacked_.emplace_back(pin);
}

bool FreshCaptures::Captured(PinPoint* pin, bool ifCaptured) {
    const auto found =
        std::find_if(attacked_.begin(), attacked_.end(),
                     [pin](const engine::Handle<PinPoint>& h) { return pin && h.Get() == pin; });
    if (found == attacked_.end())
        return false;
    // Removed on a loss too.
    attacked_.erase(found);
    return ifCaptured;
}

} // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class PinPoint;

// The kingdom: the transitions to it and back, and the turning of crowns into score.
class KingdomController : public engine::Component {
public:
    static inline engine::Handle<KingdomController> Instance;

    // The kingdom's own pin.
    virtual PinPoint* Pin() const = 0;
    // Walks the hero from `pin` to the kingdom.
    virtual void LoadKingdom(PinPoint* pin) = 0;
    // Walks the hero from `pin` back to the menu world.
    virtual void LoadMenu(PinPoint* pin) = 0;

protected:
    void OnCreated() override { Instance = this; }
};

} // namespace game

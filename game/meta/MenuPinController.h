#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class PinPoint;

// Keeps the menu pin: the pin where the last level ended, which the hero stands on between
// levels.
class MenuPinController : public engine::Component {
public:
    static inline engine::Handle<MenuPinController> Instance;

    // The current menu pin; none before one is set.
    virtual PinPoint* Pin() const = 0;
    // After a loss: hides the pin lost on and goes back to the pin the level started from.
    virtual void RestorePin() = 0;

protected:
    void OnCreated() override { Instance = this; }
};

} // namespace game

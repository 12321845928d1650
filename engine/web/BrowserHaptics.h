#pragma once

#include "engine/device/Haptics.h"

namespace engine {

// The phone's vibration through the page (navigator.vibrate), where the browser has it. Browsers
// without it (desktops, iOS) and pages not yet touched by the player simply stay still; nothing
// it does can fail the game.
class BrowserHaptics : public Haptics {
public:
    void Vibrate(int milliseconds) override;
};

} // namespace engine

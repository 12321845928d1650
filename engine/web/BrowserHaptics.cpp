#include "engine/web/BrowserHaptics.h"

#include <emscripten.h>

// A browser may lack navigator.vibrate, refuse it before the player's first touch (it then
// returns false), or throw where a policy forbids it: all are silence.
// clang-format would read the JS as C++ and split its operators.
// clang-format off
EM_JS(void, pb_vibrate, (int milliseconds), {
    try {
        if (typeof navigator != "undefined" && navigator != null &&
            typeof navigator.vibrate == "function")
            navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on

namespace engine {

void BrowserHaptics::Vibrate(int milliseconds) {
    if (milliseconds > 0)
        pb_vibrate(milliseconds);
}

} // namespace engine

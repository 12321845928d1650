#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace game {

using WhateverType = std::function<void()>;

// A component that carries one close callback; screens derive from it.
class CallbackExtention : public engine::Component {
public:
    WhateverType on_close;

    void SetCallback(WhateverType func) { on_close = std::move(func); }
    const WhateverType& GetCallback() const { return on_close; }
    // Invokes the callback when one is set; it stays set afterwards.
    void CallCallback() {
        WhateverType fn = on_close; // the callback may replace itself while it runs
        if (fn)
            fn();
    }
};

} // namespace game

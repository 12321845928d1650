#pragma once

#include "engine/core/Component.h"

namespace game {

// The castle model standing on a pin.
class EnemyCastle : public engine::Component {
public:
    // The castle disappears: its object is deactivated.
    void Kill();
};

} // namespace game

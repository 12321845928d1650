#pragma once

#include "engine/core/Component.h"

namespace game {

// The R key reloads the scene, like the full restart control.
class ReloadHotKey : public engine::Component {
protected:
    void OnFrame() override;
};

} // namespace game

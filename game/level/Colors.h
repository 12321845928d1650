#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/level/PinType.h"

#include <memory>
#include <vector>

namespace game {

// The owner palette: which material a pin wears for each owner. One in the scene.
class Colors : public engine::Component {
public:
    struct ColorState {
        PinOwnerType ForPin = PinOwnerType::Foreign;
        std::shared_ptr<engine::Material> PinMaterial; // none: the pin keeps its material
    };

    static inline engine::Handle<Colors> Instance;

    // Designer values.
    std::vector<ColorState> _colors;

    // The first state for `type`, or none.
    const ColorState* Get(PinOwnerType type) const;

protected:
    void OnCreated() override { Instance = this; }
};

} // namespace game

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/BlobShadow.h"

#include <cstdint>

namespace game {

// Lays its object's blob shadow on what the object stands on, just before drawing: the plank
// of a bridge it rides (its parent is a link of a rope chain), the top of the pin it stands on
// (an ancestor's collider on `_mask`, as a guard stands on its pin), or, with `_castDown`, the
// nearest collider on `_mask` straight below (the hero on any pin); otherwise the ground.
class ShadowOnSurface : public engine::Component {
public:
    std::uint32_t _mask = 0;
    bool _castDown = false;
    // How far below the object a surface still counts, and from how far above it is looked for.
    float _reach = 1.5f;
    float _above = 0.5f;

protected:
    void OnFirstActive() override;
    void OnDraw() override;

private:
    engine::Handle<engine::BlobShadow> shadow_;
};

} // namespace game

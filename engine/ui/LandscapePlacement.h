#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

// An interface element that sits elsewhere on a screen wider than tall: it holds the element's
// UiRect placement for each orientation and puts the one for the screen's current shape into
// the UiRect (and the pivot's offset into the local position) whenever the shape changes — a
// window resized, a phone turned — so layout, hit test and drawing all see it.
class LandscapePlacement : public Component {
public:
    struct Placement {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 size{};
        Vec2 offset{}; // the local position's x and y
    };

    Placement portrait;
    Placement landscape;

    // Both placements at once; applies the one for the screen now.
    void Set(const Placement& upright, const Placement& sideways);
    // Puts the placement of the screen's current shape in place when it is not yet.
    void Apply();

protected:
    void OnEnabled() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    enum class Shape { None, Portrait, Landscape };
    Shape applied_ = Shape::None;
};

} // namespace engine

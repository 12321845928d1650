#pragma once

#include "engine/ui/Rect.h"

#include <span>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

// The part of the screen the level may be drawn in: the screen, less a thin rim, less every
// active interface element that carries a ReservedArea, in pixels (origin bottom-left).
class SafeArea {
public:
    SafeArea() = delete;

    // The rim kept clear along the screen's edges and around reserved elements, as a share of
    // the screen's shorter side.
    static constexpr float PaddingShare = 0.015f;

    // The screen rectangles of the active reserved elements of `scene`, as they are now, into
    // `out` (cleared first), so a caller asking every frame allocates nothing once it has grown.
    static void ReservedRects(const engine::Scene& scene, std::vector<engine::Rect>& out);
    // The safe area of `scene` on the current screen; `scratch` holds the reserved rectangles.
    static engine::Rect Of(const engine::Scene& scene, std::vector<engine::Rect>& scratch);
    static engine::Rect Of(const engine::Scene& scene);
    // The roomiest rectangle left of `screen` (the longest shorter side, then the largest area)
    // when every one of `reserved`, grown by `padding`, is cut off along one of the screen's
    // edges, and the screen is inset by `padding`. Reserved rectangles outside the screen change
    // nothing.
    static engine::Rect Compute(engine::Rect screen, std::span<const engine::Rect> reserved,
                                float padding);
};

} // namespace game

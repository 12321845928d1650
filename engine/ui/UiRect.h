#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

// The layout rectangle of an interface element, relative to the rectangle of its nearest
// UiRect ancestor (or the canvas). The anchors pick a point or span of the parent rectangle;
// `size` is added to that span. The Transform's local position is the offset of the pivot from
// the anchor reference point (lerp(anchorMin, anchorMax, pivot) of the parent), in canvas
// units, so moving the local position moves the element on screen; the local scale scales the
// rectangle about its pivot and everything under it. Rotation is not used by the layout.
// A size that comes out negative collapses to zero.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{};

    // The rectangle in screen pixels; empty when there is no canvas above.
    Rect ScreenRect() const;
    // Width and height in this element's own (unscaled) canvas units.
    Vec2 LocalSize() const;

    // Conveniences for the common set-ups.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent rectangle, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);
};

} // namespace engine

#pragma once

#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Transform;
class UiRect;

// Where an object of an interface tree sits on screen: its rectangle in its own units and the
// mapping from those units to screen pixels (screen = origin + scale * local). The layout
// walk, the pointer dispatch and the drawing share it, so they always agree.
struct LayoutFrame {
    bool placed = false; // under a canvas
    Vec2 origin{};       // screen position of the local origin (the pivot of a UiRect)
    Vec2 scale{};        // screen pixels per local unit, canvas scale times the local scales
    Rect local{};        // the rectangle in local units

    Rect ScreenRect() const;
    // A screen point in local units (zero scale maps to the origin).
    Vec2 ToLocal(Vec2 screen) const;

    static LayoutFrame ForCanvas(const Canvas& canvas);
    // The frame of `rect` (on the object of `transform`) placed inside this one.
    LayoutFrame Child(const UiRect& rect, const Transform& transform) const;
    // The frame of any object: its nearest Canvas (itself included) is the root; objects
    // without a UiRect take their parent's frame as it is. Not placed without a canvas above.
    static LayoutFrame Of(const Transform& transform);
};

} // namespace engine

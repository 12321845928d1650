/*
 * Places interface objects on screen by carrying an origin and a scale down from a canvas root. Of
 * climbs to the nearest canvas, then applies Child on the way back, so a child builds on its
 * parent's finished frame. An unplaced frame yields only empty rectangles and unplaced children.
 */
#include "engine/ui/LayoutFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect LayoutFrame::ScreenRect() const {
    if (!placed)
        return {};
    // A negative scale mirrors the rectangle; the result is still given by its bottom-left.
    const float x0 = origin.x + scale.x * local.x;
    // With origin 100, scale -2, local x -10 and width 30, the edges land at 120 and 60, giving x
    // 60 and width 60.
    const float x1 = origin.x + scale.x * (local.x + local.width);
    const float y0 = origin.y + scale.y * local.y;
    const float y1 = origin.y + scale.y * (local.y + local.height);
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Vec2 LayoutFrame::ToLocal(Vec2 screen) const {
    const Vec2 d = screen - origin;
    return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

LayoutFrame LayoutFrame::ForCanvas(const Canvas& canvas) {
    const float s = canvas.ScaleFactor();
    const Vec2 size = canvas.Size();
    return {true, {0, 0}, {s, s}, {0, 0, size.x, size.y}};
}

LayoutFrame LayoutFrame::Child(const UiRect& rect, const Transform& transform) const {
    if (!placed)
        return {};
    const Rect& parent = local;
    const Vec2 span = rect.anchorMax - rect.anchorMin;
    // Size adds to the anchored span: parent width 200, anchors 0 to 1 and size -20 give 180. A
    // negative sum becomes zero.
    const float w = std::max(0.0f, span.x * parent.width + rect.size.x);
    const float h = std::max(0.0f, span.y * parent.height + rect.size.y);
    const Vec2 reference{parent.x + (rect.anchorMin.x + span.x * rect.pivot.x) * parent.width,
                         parent.y + (rect.anchorMin.y + span.y * rect.pivot.y) * parent.height};
    const Vec3 position = transform.LocalPosition();
    const Vec3 localScale = transform.LocalScale();
    const Vec2 pivotAt = reference + Vec2{position.x, position.y};

    LayoutFrame out;
    out.placed = true;
    // The position is in parent units, so only the parent's scale applies; the object's own scale
    // then acts around its pivot.
    out.origin = {origin.x + scale.x * pivotAt.x, origin.y + scale.y * pivotAt.y};
    out.scale = {scale.x * localScale.x, scale.y * localScale.y};
    out.local = {-rect.pivot.x * w, -rect.pivot.y * h, w, h};
    return out;
}

LayoutFrame LayoutFrame::Of(const Transform& transform) {
    const SceneObject& owner = transform.Owner();
    // Tested before the parent, so a nested canvas starts a fresh root and ignores the transforms
    // above it.
    if (const Canvas* canvas = owner.GetComponent<Canvas>())
        return ForCanvas(*canvas);
    if (!transform.Parent())
        return {};
    const LayoutFrame parent = Of(*transform.Parent());
    if (!parent.placed)
        return parent;
    if (const UiRect* rect = owner.GetComponent<UiRect>())
        return parent.Child(*rect, transform);
    return parent;
}

} // namespace engine

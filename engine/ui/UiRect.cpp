/*
 * Asks LayoutFrame for the element's rectangle afresh on every call, so nothing here can go stale.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Transform.h"
#include "engine/ui/LayoutFrame.h"

namespace engine {

Rect UiRect::ScreenRect() const {
    return LayoutFrame::Of(GetTransform()).ScreenRect();
}

Vec2 UiRect::LocalSize() const {
    const LayoutFrame frame = LayoutFrame::Of(GetTransform());
    return {frame.local.width, frame.local.height};
}

void UiRect::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The size adds to the anchor span: an inset of 10 in a parent 200 wide gives -20, so 180.
    size = {-2 * inset, -2 * inset};
    GetTransform().SetLocalPosition({});
}

} // namespace engine

/*
 * Copies the placement matching the screen's orientation into the UiRect and local position,
 * remembering that shape so repeated calls write nothing until it flips.
 */
#include "engine/ui/LandscapePlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

void LandscapePlacement::Set(const Placement& upright, const Placement& sideways) {
    portrait = upright;
    landscape = sideways;
    // Forgets the last shape, so Apply writes the new values even if the orientation is unchanged.
    applied_ = Shape::None;
    Apply();
}

void LandscapePlacement::Apply() {
    const Shape shape = Canvas::ScreenIsLandscape() ? Shape::Landscape : Shape::Portrait;
    UiRect* rect = Owner().GetComponent<UiRect>();
    // Without a UiRect, applied_ stays as it was, so a later call tries again.
    if (shape == applied_ || !rect)
        return;
    applied_ = shape;
    const Placement& p = shape == Shape::Landscape ? landscape : portrait;
    rect->SetAnchors(p.anchorMin, p.anchorMax);
    rect->pivot = p.pivot;
    rect->size = p.size;
    Transform& transform = GetTransform();
    // Placements hold no depth, so the current z is carried over.
    const Vec3 at = transform.LocalPosition();
    transform.SetLocalPosition({p.offset.x, p.offset.y, at.z});
}

} // namespace engine

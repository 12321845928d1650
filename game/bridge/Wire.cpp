/*
 * Places a rope's two anchors, each lifted by _heightDelta, and fits the rope's length to the
 * distance between them.
 */
#include "game/bridge/Wire.h"

#include "engine/core/SceneObject.h"

namespace game {

void Wire::SetPoint1(engine::Vec3 p) {
    if (_point1)
        _point1->SetPosition({p.x, p.y + _heightDelta, p.z});
}

void Wire::SetPoint2(engine::Vec3 p) {
    if (_point2)
        _point2->SetPosition({p.x, p.y + _heightDelta, p.z});
    // Only this method sets the length, so the first end has to be placed before it. Anchors 10
    // apart at 1.1 give 11.
    if (_cursor && _point1 && _point2)
        _cursor->SetLength(engine::Vec3::Distance(_point2->Position(), _point1->Position()) *
                           _bonusLengthCoeff);
}

engine::RopeChain* Wire::Chain() const {
    return Owner().GetComponent<engine::RopeChain>();
}

} // namespace game

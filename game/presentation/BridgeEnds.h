#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"

namespace game {

// Turns a bridge's two end anchors to face each other across the ground, after the frame's
// drag has moved them, so the posts standing on them flank the planks on either side. The rope
// reads only the anchors' positions: their turn changes nothing of the bridge's run. Works in
// the anchors' parent's space (the bridge's object, standing upright) and only when an anchor
// has moved, so a bridge at rest costs a comparison a frame.
class BridgeEnds : public engine::Component {
public:
    // Designer values, set on the bridge template: two anchors under one parent.
    engine::Handle<engine::Transform> _point1;
    engine::Handle<engine::Transform> _point2;

protected:
    void OnAfterFrame() override;

private:
    engine::Vec3 turnedFor1_{}, turnedFor2_{}; // the local positions the last turn was for
    bool turned_ = false;
};

} // namespace game

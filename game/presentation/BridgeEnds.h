#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace game {

// Turns a bridge's two end anchors to face each other across the ground, after the frame's
// drag has moved them, so the posts standing on them flank the planks on either side. The rope
// reads only the anchors' positions: their turn changes nothing of the bridge's run.
class BridgeEnds : public engine::Component {
public:
    // Designer values, set on the bridge template.
    engine::Handle<engine::Transform> _point1;
    engine::Handle<engine::Transform> _point2;

protected:
    void OnAfterFrame() override;
};

} // namespace game

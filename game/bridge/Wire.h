#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/rope/RopeCursor.h"

namespace game {

// One bridge: a rope whose ends follow two anchors. Moving the second end sets the rope's
// length from the distance between the anchors.
class Wire : public engine::Component {
public:
    // Designer values, set on the bridge template.
    engine::Handle<engine::Rope> _rope;
    engine::Handle<engine::RopeCursor> _cursor;
    engine::Handle<engine::Transform> _point1;
    engine::Handle<engine::Transform> _point2;
    float _bonusLengthCoeff = 1.1f; // rope length per unit of anchor distance; above 1 sags
    float _heightDelta = 0;         // lift of both anchors

    void Init(float yDelta) { _heightDelta = yDelta; }
    // Moves the first end; the length stays.
    void SetPoint1(engine::Vec3 p);
    // Moves the second end and sets the length to the anchor distance times the coefficient.
    void SetPoint2(engine::Vec3 p);

    // The bridge's chain of links, on the same object; none if the template has none.
    engine::RopeChain* Chain() const;
};

} // namespace game

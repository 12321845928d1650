#include "game/presentation/BridgeEnds.h"

#include "engine/math/Quat.h"

namespace game {

void BridgeEnds::OnAfterFrame() {
    engine::Transform* a = _point1.Get();
    engine::Transform* b = _point2.Get();
    if (!a || !b)
        return;
    const engine::Vec3 p1 = a->LocalPosition(), p2 = b->LocalPosition();
    if (turned_ && p1 == turnedFor1_ && p2 == turnedFor2_)
        return;
    engine::Vec3 across = p2 - p1;
    across.y = 0;
    // Two ends on one spot (a bridge just begun) keep the last turn they had.
    if (!(across.SqrLength() > 1e-8f))
        return;
    const engine::Vec3 forward = across.Normalized();
    a->SetLocalRotation(engine::Quat::LookRotation(forward));
    b->SetLocalRotation(engine::Quat::LookRotation(-forward));
    turnedFor1_ = p1;
    turnedFor2_ = p2;
    turned_ = true;
}

} // namespace game

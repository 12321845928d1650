#include "game/presentation/BridgeEnds.h"

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace game {

void BridgeEnds::OnAfterFrame() {
    engine::Transform* a = _point1.Get();
    engine::Transform* b = _point2.Get();
    if (!a || !b)
        return;
    engine::Vec3 across = b->Position() - a->Position();
    across.y = 0;
    // Two ends on one spot (a bridge just begun) keep the last turn they had.
    if (!(across.SqrLength() > 1e-8f))
        return;
    const engine::Vec3 forward = across.Normalized();
    a->SetRotation(engine::Quat::LookRotation(forward));
    b->SetRotation(engine::Quat::LookRotation(-forward));
}

} // namespace game

#include "game/presentation/UprightFollower.h"

#include "engine/core/Transform.h"
#include "engine/math/Quat.h"

namespace game {

void UprightFollower::Follow() {
    if (!_target || (_while && !_while->Enabled()))
        return;
    engine::Transform& self = GetTransform();
    engine::Quat turn = self.Rotation();
    if (_facing) {
        engine::Vec3 forward = _facing->Forward();
        forward.y = 0;
        // Facing straight up or down there is no heading to take: keep the last one.
        if (forward.SqrLength() > 1e-6f)
            turn = engine::Quat::LookRotation(forward.Normalized(), engine::Vec3::Up());
    }
    self.SetPositionAndRotation(_target->Position() + _offset, turn);
}

} // namespace game

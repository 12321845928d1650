/*
 * Casts a ray from the main camera through a screen point and climbs from the collider it hits to
 * the owning pin.
 */
#include "game/bridge/PinPointsTracer.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/level/PinPoint.h"

namespace game {

PinPoint* PinPointsTracer::Get(engine::Vec3 mousePos) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(mousePos), hit, 1000.0f, _mask))
        return nullptr;
    // Only the first hit counts: an object on a masked layer in front of a pin hides it.
    return hit.collider->Owner().GetComponentInParent<PinPoint>();
}

} // namespace game

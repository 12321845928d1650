/*
 * Just before drawing, the candidates for the surface under the object are tried from the most
 * specific to the most general, and the first that fits places the shadow. A bridge link needs no
 * ray, the ancestors' colliders are asked nearest first, and a scene-wide cast comes last because
 * it is optional and searches the most.
 */
#include "game/presentation/ShadowOnSurface.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rope/RopeChain.h"

namespace game {

void ShadowOnSurface::OnFirstActive() {
    shadow_ = Owner().GetComponent<engine::BlobShadow>();
}

void ShadowOnSurface::OnDraw() {
    engine::BlobShadow* shadow = shadow_.Get();
    if (!shadow)
        return;
    const engine::Transform& t = GetTransform();
    const engine::Transform* parent = t.Parent();

    // Riding a plank: its top, tilted as the rope tilts it.
    if (parent && parent->Parent())
        if (const auto* chain = parent->Parent()->Owner().GetComponent<engine::RopeChain>()) {
            // The link's position is its middle, so half its thickness along its own up axis
            // reaches the top face.
            const engine::Vec3 up = parent->Up();
            shadow->LieOn(parent->Position() + up * chain->linkHalfExtents.y, up);
            return;
        }

    // Starting above the origin still finds a surface level with it or slightly higher. The ray is
    // longer by the same amount: 0.5 above and 1.5 below make 2.
    const engine::Vec3 from = t.Position() + engine::Vec3::Up() * _above;
    const engine::Ray down(from, engine::Vec3::Down());
    const float reach = _above + _reach;
    engine::RaycastHit hit;
    // Standing on an ancestor: only its own colliders are asked, no search of the scene.
    for (const engine::Transform* a = parent; a; a = a->Parent()) {
        const engine::SceneObject& object = a->Owner();
        const int layer = object.Layer();
        // The range is checked before the shift, since shifting by a negative or too large count
        // is undefined.
        if (layer < 0 || layer >= engine::Layers::kCount || (_mask & (1u << layer)) == 0)
            continue;
        if (const auto* collider = object.GetComponent<engine::Collider>();
            collider && collider->Raycast(down, reach, hit)) {
            shadow->LieOn(hit.point, hit.normal);
            return;
        }
    }
    if (_castDown && engine::Physics::Raycast(down, hit, reach, _mask)) {
        shadow->LieOn(hit.point, hit.normal);
        return;
    }
    shadow->LieOnGround();
}

} // namespace game

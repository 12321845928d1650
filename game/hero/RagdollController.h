#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

#include <string_view>

namespace engine {
class RigidBody;
}

namespace game {

// Switches the figure between animated (kinematic bodies) and a thrown ragdoll. Its bodies are
// every rigid body on its object and below.
class RagdollController : public engine::Component {
public:
    engine::Handle<engine::RigidBody> _ragdollCenterBody;

    // The centre body's world position.
    engine::Vec3 HitPoint() const;
    // Every object here and below that is not on the "Ragdoll" layer moves to `layer`.
    void SetLayer(std::string_view layer);
    void SetRagdollKinematic(bool flag);
    // Every body simulated, at rest, then pushed: the full force on the centre body, a fifth of
    // it on the others.
    void SetRagdoll(engine::Vec3 force);
};

} // namespace game

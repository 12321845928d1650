/*
 * Switches the figure's rigid bodies between kinematic and simulated, throws them, and moves the
 * figure's objects to another layer. The bodies are looked up anew on each call rather than
 * stored.
 */
#include "game/hero/RagdollController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"

#include <functional>

namespace game {

namespace {
// Every rigid body here and below, inactive parts included: a hidden limb still belongs to the
// ragdoll.
std::vector<engine::RigidBody*> Bodies(const engine::SceneObject& root) {
    return root.GetComponentsInChildren<engine::RigidBody>(true);
}
} // namespace

engine::Vec3 RagdollController::HitPoint() const {
    if (engine::RigidBody* center = _ragdollCenterBody.Get())
        return center->Position();
    // Without a centre body the figure's own position stands in.
    return GetTransform().Position();
}

void RagdollController::SetLayer(std::string_view layer) {
    const int target = engine::Layers::NameToLayer(layer);
    const int ragdoll = engine::Layers::NameToLayer("Ragdoll");
    // A negative number means the layer name is unknown, and then no object is changed.
    if (target < 0)
        return;
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& node) {
        engine::SceneObject& object = node.Owner();
        // A limb that keeps its Ragdoll layer still has its children visited.
        if (ragdoll < 0 || object.Layer() != ragdoll)
            object.SetLayer(target);
        for (engine::Transform* child : node.Children())
            visit(*child);
    };
    visit(GetTransform());
}

void RagdollController::SetRagdollKinematic(bool flag) {
    for (engine::RigidBody* body : Bodies(Owner()))
        body->SetKinematic(flag);
}

void RagdollController::SetRagdoll(engine::Vec3 force) {
    const engine::RigidBody* center = _ragdollCenterBody.Get();
    for (engine::RigidBody* body : Bodies(Owner())) {
        body->SetKinematic(false);
        // Earlier motion is cleared before the push so that it does not add to the throw.
        body->SetVelocity(engine::Vec3::Zero());
        body->SetAngularVelocity(engine::Vec3::Zero());
        // Without a centre body each one gets a fifth.
        body->AddImpulse(body == center ? force : force * 0.2f);
    }
}

} // namespace game

/*
 * Maintains the process-wide list of enabled colliders that Physics::Raycast walks, adding on
 * enable and removing on disable or destroy.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Handle<Collider>>& List() {
    static std::vector<Handle<Collider>> colliders;
    return colliders;
}

void Unlist(const Collider* collider) {
    // Handles that have gone null are dropped along the way.
    std::erase_if(List(),
                  [collider](const Handle<Collider>& h) { return !h || h.Get() == collider; });
}

} // namespace

const std::vector<Handle<Collider>>& Collider::Registered() {
    return List();
}

void Collider::OnEnabled() {
    // Removing first keeps one entry per collider.
    Unlist(this);
    List().emplace_back(this);
}

void Collider::OnDisabled() {
    Unlist(this);
}

void Collider::OnDestroyed() {
    Unlist(this);
}

} // namespace engine

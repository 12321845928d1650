#include "engine/rope/RopeChain.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/rope/RopeSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void RopeChain::OnCreated() {
    rope_ = rope ? rope : Handle<Rope>(Owner().GetComponent<Rope>());
    if (const Transform* marker = floor.Get())
        floorHeight_ = marker->Position().y;
    // `!(x > 0)` also catches NaN; infinite extents would lift links to infinity.
    auto extent = [](float x) { return !(x > 0.0f) || !std::isfinite(x) ? 0.0f : x; };
    halfExtents_ = {extent(linkHalfExtents.x), extent(linkHalfExtents.y),
                    extent(linkHalfExtents.z)};
    if (!rope_) {
        Log::Warning("RopeChain on \"" + Owner().Name() + "\" has no rope; it makes no links");
        return;
    }
    if (!linkTemplate) {
        Log::Warning("RopeChain on \"" + Owner().Name() +
                     "\" has no link template; it makes no links");
        return;
    }
    if (Scene::Current() != &GetScene()) {
        // Copies are always made in the current scene, which is not this one.
        Log::Error("RopeChain on \"" + Owner().Name() +
                   "\" is not in the current scene; it makes no links");
        return;
    }
    // One link per segment the rope can ever have, made now so length changes never allocate.
    const int count = std::max(1, rope_->maxSegments);
    links_.reserve(static_cast<std::size_t>(count));
    poses_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SceneObject* link = linkTemplate->Instantiate(&GetTransform());
        if (link)
            link->SetName("Link " + std::to_string(i));
        links_.emplace_back(link);
        // A link's hooks may have taken this chain down with them.
        if (!IsAlive())
            return;
    }
    Place();
}

void RopeChain::OnEnabled() {
    RopeSystem::Register(*this);
}

void RopeChain::OnDisabled() {
    RopeSystem::Unregister(*this);
}

void RopeChain::OnDestroyed() {
    RopeSystem::Unregister(*this);
    for (const Handle<SceneObject>& link : links_)
        GetScene().Destroy(link.Get());
}

float RopeChain::BelowCentre(Vec3 along) const {
    // A link faces along its segment with its x axis level, so only its length and thickness
    // reach down: by the sine and the cosine of the segment's slope.
    const float sine2 = along.y * along.y / along.SqrLength();
    return std::sqrt(sine2) * halfExtents_.z +
           std::sqrt(std::max(0.0f, 1.0f - sine2)) * halfExtents_.y;
}

void RopeChain::Place() {
    const Rope* target = rope_.Get();
    const int needed =
        target ? std::min(target->ActiveSegments(), static_cast<int>(links_.size())) : 0;
    activeLinks_ = needed;
    // The poses first, then the transforms: the poses of different links do not wait on one
    // another, nor on the transform updates.
    Quat facing = Quat::Identity();
    float below = halfExtents_.y; // of the facing: level at first
    // No tilt lifts a link whose centre is this far above the floor.
    const float lift = floorHeight_ + halfExtents_.y + halfExtents_.z;
    for (int i = 0; i < needed; ++i) {
        const Vec3 a = target->ShownParticle(i);
        const Vec3 b = target->ShownParticle(i + 1);
        Vec3 middle = (a + b) * 0.5f;
        // A segment of no length keeps the facing of the one before it.
        const Vec3 along = b - a;
        if (along.SqrLength() > 1e-12f) {
            facing = Quat::LookRotation(along);
            below = BelowCentre(along);
        }
        if (middle.y < lift)
            middle.y = std::max(middle.y, floorHeight_ + below);
        poses_[static_cast<std::size_t>(i)] = {middle, facing};
    }
    for (int i = 0; i < static_cast<int>(links_.size()); ++i) {
        SceneObject* link = links_[static_cast<std::size_t>(i)].Get();
        if (!link)
            continue;
        const bool active = i < needed;
        if (active) {
            const Pose& pose = poses_[static_cast<std::size_t>(i)];
            link->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        }
        if (link->ActiveSelf() == active)
            continue;
        // Activation runs the link's hooks, which may destroy this chain or its rope.
        link->SetActive(active);
        if (!IsAlive())
            return;
        if (rope_.Get() != target)
            return Place(); // the rope went: every link goes inactive
    }
}

} // namespace engine

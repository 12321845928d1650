#include "engine/rope/RopeChain.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/rope/RopeSystem.h"

#include <algorithm>
#include <string>

namespace engine {

void RopeChain::OnCreated() {
    rope_ = rope ? rope : Handle<Rope>(Owner().GetComponent<Rope>());
    if (const Transform* marker = floor.Get())
        floorHeight_ = marker->Position().y;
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

void RopeChain::Place() {
    const Rope* target = rope_.Get();
    const int needed =
        target ? std::min(target->ActiveSegments(), static_cast<int>(links_.size())) : 0;
    activeLinks_ = needed;
    Quat facing = Quat::Identity();
    for (int i = 0; i < static_cast<int>(links_.size()); ++i) {
        SceneObject* link = links_[static_cast<std::size_t>(i)].Get();
        if (!link)
            continue;
        const bool active = i < needed;
        if (active) {
            const Vec3 a = target->Particle(i);
            const Vec3 b = target->Particle(i + 1);
            Vec3 middle = (a + b) * 0.5f;
            middle.y = std::max(middle.y, floorHeight_);
            // A segment of no length keeps the facing of the one before it.
            const Vec3 along = b - a;
            if (along.SqrLength() > 1e-12f)
                facing = Quat::LookRotation(along);
            link->GetTransform().SetPositionAndRotation(middle, facing);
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

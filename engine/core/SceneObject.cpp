#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (!IsAlive() || destroying_)
        return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    if (!IsAlive()) {
        // The caller keeps a pointer that stays valid to the end of the frame, to a component
        // that is already gone.
        Log::Error("Cannot add a component to \"" + name_ + "\", which was destroyed");
        c.destroyed_ = true;
        c.EndLife();
        components_.push_back(std::move(component));
        return;
    }
    components_.push_back(std::move(component));
    scene_->Register(c);
    if (activeInHierarchy_)
        c.NotifyActivated();
}

void SceneObject::RefreshActive() {
    if (destroying_)
        return;
    const Transform* parent = transform_.Parent();
    bool parentActive = parent ? parent->Owner().activeInHierarchy_ : true;
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    scene_->NoteChange();
    if (now)
        ActivateComponents();
    else
        DeactivateComponents();
    // A hook may have moved or destroyed children; walk a copy and skip the ones gone.
    auto children = transform_.Children();
    for (Transform* child : children)
        if (child->Parent() == &transform_)
            child->Owner().RefreshActive();
}

void SceneObject::ActivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_)
            return; // a hook turned the object off again
        if (Component* c = components_[i].get())
            c->NotifyActivated();
    }
}

void SceneObject::DeactivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_)
            return; // a hook turned the object on again
        if (Component* c = components_[i].get())
            c->NotifyDeactivated();
    }
}

} // namespace engine

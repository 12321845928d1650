#include "engine/core/Scene.h"

#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

namespace {
Scene* g_current = nullptr;
} // namespace

Scene* Scene::Current() {
    return g_current;
}
void Scene::SetCurrent(Scene* scene) {
    g_current = scene;
}

Scene::Scene(const Clock& clock) : clock_(clock) {
    staging_ = std::make_unique<SceneObject>(*this, "[staging]");
    staging_->activeSelf_ = false;
    staging_->survivesReload_ = true;
}

Scene::~Scene() {
    Clear(false);
    RunDestructions();
    if (g_current == this)
        g_current = nullptr;
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    if (parent && (!parent->Owner().IsAlive() || parent->Owner().destroying_)) {
        Log::Error("Creating \"" + name + "\" under a destroyed parent; it becomes a root");
        parent = nullptr;
    }
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->index_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        AddRoot(raw->transform_);
    }
    raw->RefreshActive();
    return raw;
}

SceneObject* Scene::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    for (Transform* root : roots_) {
        root->Owner().VisitSubtree(false, [&](const SceneObject& o) {
            if (o.Name() == name)
                found = const_cast<SceneObject*>(&o);
            return found == nullptr;
        });
        if (found)
            break;
    }
    return found;
}

void Scene::Destroy(SceneObject* object) {
    if (!object || !object->IsAlive() || object->destroyScheduled_ || object == staging_.get())
        return;
    object->destroyScheduled_ = true;
    pendingDestroy_.emplace_back(Handle<SceneObject>(object));
}

void Scene::Destroy(SceneObject* object, float seconds) {
    if (!object || !object->IsAlive())
        return;
    if (seconds <= 0) {
        Destroy(object);
        return;
    }
    timedDestroy_.push_back(
        {Handle<SceneObject>(object), clock_.GameTime() + seconds, timedOrder_++});
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (!object || !object->IsAlive() || object->destroying_ || object == staging_.get())
        return;
    DisableSubtree(*object);
    if (!object->IsAlive())
        return; // a hook destroyed an ancestor, and this object with it
    DestroyHooks(*object);
    if (!object->IsAlive())
        return;
    Transform& t = object->transform_;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t.parent_ = nullptr;
    } else {
        RemoveRoot(t);
    }
    Release(*object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyed_)
        return;
    pendingDestroy_.emplace_back(Handle<Component>(component));
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || component->destroyed_)
        return;
    component->NotifyDestroyed();
    ReleaseComponent(*component);
}

void Scene::Clear(bool keepSurvivors) {
    // Destroy hooks may create new roots (debris, pop-ups); those go too. A few passes are
    // enough for any sane scene; the cap stops a hook that recreates itself forever.
    auto doomed = [&](const Transform* root) {
        return !keepSurvivors || !root->Owner().survivesReload_;
    };
    for (int pass = 0; pass < 8; ++pass) {
        auto roots = roots_;
        bool any = false;
        for (Transform* root : roots) {
            if (doomed(root) && root->Owner().IsAlive()) {
                DestroyImmediate(&root->Owner());
                any = true;
            }
        }
        if (!keepSurvivors) {
            auto staged = staging_->transform_.children_;
            for (Transform* t : staged) {
                DestroyImmediate(&t->Owner());
                any = true;
            }
        }
        if (!any)
            return;
    }
    if (std::any_of(roots_.begin(), roots_.end(), doomed))
        Log::Error("Clearing the scene: destroy hooks keep creating objects; some are left");
}

SceneObject& Scene::Staging() {
    return *staging_;
}

void Scene::Register(Component& component) {
    component.updateSlot_ = updateList_.size();
    updateList_.push_back(&component);
}

void Scene::QueueFirstActive(Component& component) {
    if (component.firstActiveQueued_)
        return;
    component.firstActiveQueued_ = true;
    firstActive_.emplace_back(&component);
}

void Scene::AddRoot(Transform& t) {
    roots_.push_back(&t);
}

void Scene::RemoveRoot(Transform& t) {
    auto it = std::find(roots_.begin(), roots_.end(), &t);
    if (it != roots_.end())
        roots_.erase(it);
}

void Scene::DisableSubtree(SceneObject& object) {
    object.destroying_ = true;
    if (object.activeInHierarchy_) {
        object.activeInHierarchy_ = false;
        object.DeactivateComponents();
    }
    auto children = object.transform_.children_;
    for (Transform* child : children)
        DisableSubtree(child->Owner());
}

void Scene::DestroyHooks(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (Component* c = object.components_[i].get())
            c->NotifyDestroyed();
    auto children = object.transform_.children_;
    for (Transform* child : children)
        DestroyHooks(child->Owner());
}

void Scene::Release(SceneObject& object) {
    for (Transform* child : object.transform_.children_)
        Release(child->Owner());
    for (auto& c : object.components_) {
        if (!c)
            continue;
        c->EndLife();
        if (c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c.get()) {
            updateList_[c->updateSlot_] = nullptr;
            ++emptySlots_;
        }
    }
    object.EndLife();
    std::size_t index = object.index_;
    graveyard_.push_back(std::move(objects_[index]));
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->index_ = index;
    }
    objects_.pop_back();
}

void Scene::ReleaseComponent(Component& component) {
    component.EndLife();
    if (component.updateSlot_ < updateList_.size() &&
        updateList_[component.updateSlot_] == &component) {
        updateList_[component.updateSlot_] = nullptr;
        ++emptySlots_;
    }
    // The slot stays empty until the end of the frame, so loops over the list keep their place.
    for (auto& c : component.owner_->components_) {
        if (c.get() == &component) {
            componentGraveyard_.push_back(std::move(c));
            break;
        }
    }
}

void Scene::RunFirstActive() {
    // Components that become active during this step wait for the next frame.
    std::size_t count = firstActive_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = firstActive_[i].Get();
        if (!c)
            continue;
        c->firstActiveQueued_ = false;
        if (c->firstActiveDone_ || !c->IsActiveAndEnabled())
            continue;
        c->firstActiveDone_ = true;
        RunGuarded("OnFirstActive", [&] { c->OnFirstActive(); });
    }
    firstActive_.erase(firstActive_.begin(), firstActive_.begin() + static_cast<long>(count));
}

void Scene::RunPerFrame(void (Component::*hook)(), const char* what) {
    std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->firstActiveDone_ || !c->IsActiveAndEnabled())
            continue;
        RunGuarded(what, [&] { (c->*hook)(); });
    }
}

void Scene::RunFrame() {
    RunPerFrame(&Component::OnFrame, "OnFrame");
}
void Scene::RunAfterFrame() {
    RunPerFrame(&Component::OnAfterFrame, "OnAfterFrame");
}
void Scene::RunDraw() {
    RunPerFrame(&Component::OnDraw, "OnDraw");
}

void Scene::RunDestructions() {
    if (!timedDestroy_.empty()) {
        double now = clock_.GameTime();
        std::vector<TimedDestroy> due;
        auto split = std::stable_partition(timedDestroy_.begin(), timedDestroy_.end(),
                                           [&](const TimedDestroy& t) { return t.due > now; });
        due.assign(split, timedDestroy_.end());
        timedDestroy_.erase(split, timedDestroy_.end());
        std::sort(due.begin(), due.end(), [](const TimedDestroy& a, const TimedDestroy& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& t : due)
            Destroy(t.object.Get());
    }
    // Hooks may ask for more destructions; they happen in this same step.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& pending : batch) {
            if (auto* o = std::get_if<Handle<SceneObject>>(&pending))
                DestroyImmediate(o->Get());
            else
                DestroyImmediate(std::get<Handle<Component>>(pending).Get());
        }
    }
    graveyard_.clear();
    if (!componentGraveyard_.empty()) {
        componentGraveyard_.clear();
        for (auto& o : objects_) {
            auto& list = o->components_;
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        }
    }
    if (emptySlots_ > 0) {
        updateList_.erase(std::remove(updateList_.begin(), updateList_.end(), nullptr),
                          updateList_.end());
        for (std::size_t i = 0; i < updateList_.size(); ++i)
            updateList_[i]->updateSlot_ = i;
        emptySlots_ = 0;
    }
}

} // namespace engine

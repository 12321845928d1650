#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a layer, a transform and components.
// Created and owned by a Scene; see Scene::CreateObject.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Roots marked so stay when the scene is reloaded.
    void SetSurvivesReload(bool survives) { survivesReload_ = survives; }
    bool SurvivesReload() const { return survivesReload_; }
    bool IsDestroyScheduled() const { return destroyScheduled_; }

    // Adds a component; on an active object its OnCreated and OnEnabled run before this returns.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only with `includeInactive`.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->Owner().GetComponent<T>())
                return c;
        return nullptr;
    }

    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const { return components_.at(index).get(); }

    // Calls visit(object) depth-first, this object first, while it returns true. Inactive
    // objects (and everything under them) are skipped unless `includeInactive`.
    template <class F> bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_)
            return true;
        if (!visit(*this))
            return false;
        for (Transform* child : transform_.Children())
            if (!child->Owner().VisitSubtree(includeInactive, visit))
                return false;
        return true;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive();
    void ActivateComponents();
    void DeactivateComponents();

    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool survivesReload_ = false;
    bool destroyScheduled_ = false;
    bool destroying_ = false;
    std::size_t index_ = 0; // slot in the scene's object list
};

} // namespace engine

#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Clock;

// Owns every scene object and runs the component hooks of one frame, phase by phase.
// The runtime calls the Run* steps in frame order; see engine/runtime/Runtime.h.
class Scene {
public:
    explicit Scene(const Clock& clock);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    static void SetCurrent(Scene* scene);

    // A new active object under `parent` (none: a new root), at the parent's origin.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

    const std::vector<Transform*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    // First active object of that name, depth-first over the roots in order.
    SceneObject* Find(std::string_view name) const;
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (Transform* root : roots_)
            if (T* c = root->Owner().GetComponentInChildren<T>(includeInactive))
                return c;
        return nullptr;
    }
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_)
            for (T* c : root->Owner().GetComponentsInChildren<T>(includeInactive))
                out.push_back(c);
        return out;
    }

    // Deferred to the end of the frame; the object and its children stay until then.
    void Destroy(SceneObject* object);
    // After `seconds` of game time.
    void Destroy(SceneObject* object, float seconds);
    // Hooks run and handles read as none at once; memory is released at the end of the frame.
    void DestroyImmediate(SceneObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(Component* component);

    // Destroys every root, or every root not marked to survive reloads.
    void Clear(bool keepSurvivors);

    // An inactive holder, never shown: templates build their copies under it.
    SceneObject& Staging();

    // Frame steps, in the order the runtime calls them.
    void RunFirstActive();
    void RunFrame();
    void RunAfterFrame();
    void RunDraw();
    void RunDestructions();

    // Bumped by every change that can alter which components run or what an interface hit test
    // finds: objects created, re-parented, re-ordered, switched on or off or destroyed,
    // components added, enabled, disabled, first-activated or destroyed, and moves of watched
    // transforms (Transform::SetWatched). Results cached against it are redone when it moves.
    std::uint64_t ChangeCount() const { return changes_; }
    void NoteChange() { ++changes_; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;

    struct TimedDestroy {
        Handle<SceneObject> object;
        double due;
        std::uint64_t order;
    };
    using Pending = std::variant<Handle<SceneObject>, Handle<Component>>;
    // One list per per-frame hook, in creation order; empty slots are compacted at the end of
    // the frame, so a loop over a list keeps its place.
    // `runnable` caches the slots that could run when the change count was `builtAt`; while
    // the count stands (nothing created, switched, enabled, destroyed or first-activated) a
    // frame visits only those, so inactive components cost nothing.
    struct HookList {
        std::vector<Component*> list;
        std::size_t emptySlots = 0;
        std::vector<std::size_t> runnable;
        std::uint64_t builtAt = 0;
        bool built = false;
    };

    void Register(Component& component);
    void QueueFirstActive(Component& component);
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);
    void DisableSubtree(SceneObject& object);
    void DestroyHooks(SceneObject& object);
    void Release(SceneObject& object);
    void ReleaseComponent(Component& component);
    void RunPerFrame(int hook, void (Component::*fn)(), const char* what);
    void RunOne(HookList& hl, std::size_t slot, std::uint8_t bit, void (Component::*fn)(),
                const char* what);
    void DropFromHookLists(Component& component);

    const Clock& clock_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    HookList hooks_[Component::kPerFrameHooks];
    std::uint64_t changes_;
    std::vector<Handle<Component>> firstActive_;
    std::vector<Pending> pendingDestroy_;
    std::vector<TimedDestroy> timedDestroy_;
    std::uint64_t timedOrder_ = 0;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::unique_ptr<SceneObject> staging_;
};

} // namespace engine

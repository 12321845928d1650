/*
 * Steps component hooks through a frame and takes objects apart in two stages. Destruction runs
 * the hooks, expires the handles and moves the memory to a graveyard; RunDestructions frees it
 * later, so raw pointers held by loops up the call stack stay readable. Hook lists follow the same
 * idea: a leaving component's slot becomes null and is compacted only in RunDestructions. The
 * change count ties the parts together, since each list's cache of runnable slots holds only while
 * that count stands still.
 */
#include "engine/core/Scene.h"

#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

namespace {
Scene* g_current = nullptr;
// The first scene counts from 1 << 40 and the second from 2 << 40, so their ranges stay apart for
// 2^40 changes.
std::uint64_t g_scenesMade = 0;
} // namespace

Scene* Scene::Current() {
    return g_current;
}
void Scene::SetCurrent(Scene* scene) {
    g_current = scene;
}

// Each scene counts its changes from a base of its own, so a count read from one scene never
// matches another's, even one made later at the same address.
Scene::Scene(const Clock& clock) : clock_(clock), changes_(++g_scenesMade << 40) {
    // Built directly rather than through CreateObject, so it is in neither objects_ nor roots_:
    // searches over the roots do not reach it, and Clear has to empty it separately.
    staging_ = std::make_unique<SceneObject>(*this, "[staging]");
    staging_->activeSelf_ = false;
    staging_->survivesReload_ = true;
}

Scene::~Scene() {
    Clear(false);
    // Hooks run by Clear may have queued further destructions; this carries them out and empties
    // the graveyards while the scene's members still exist.
    RunDestructions();
    if (g_current == this)
        g_current = nullptr;
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    // destroying_ is set before an object's teardown hooks run, while it is still alive, so a hook
    // that creates a child under a dying parent gets a root instead.
    if (parent && (!parent->Owner().IsAlive() || parent->Owner().destroying_)) {
        Log::Error("Creating \"" + name + "\" under a destroyed parent; it becomes a root");
        parent = nullptr;
    }
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    ++changes_;
    raw->index_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        AddRoot(raw->transform_);
    }
    // Comes after the parent link, because RefreshActive reads the parent's state to decide
    // whether the components are activated now.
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
    // Keeps a second request from queueing the object again. The queue holds a handle, so an
    // object destroyed before its turn reads as none and is passed over.
    object->destroyScheduled_ = true;
    pendingDestroy_.emplace_back(Handle<SceneObject>(object));
}

void Scene::Destroy(SceneObject* object, float seconds) {
    if (!object || !object->IsAlive())
        return;
    // Zero or a negative delay takes the ordinary end-of-frame queue.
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
    // DisableSubtree writes the active flags itself, without RefreshActive's NoteChange, so the
    // count is raised here, before hooks run.
    ++changes_;
    DisableSubtree(*object);
    if (!object->IsAlive())
        return; // a hook destroyed an ancestor, and this object with it
    DestroyHooks(*object);
    if (!object->IsAlive())
        return;
    // Only the top of the subtree is unlinked; the children keep their links because Release takes
    // the whole subtree out together.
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
    // The same component may be queued twice: the first turn ends its life, and the second finds
    // an empty handle.
    pendingDestroy_.emplace_back(Handle<Component>(component));
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || component->destroyed_)
        return;
    ++changes_;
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
        // A copy, because each destruction removes its root from roots_. A hook may also destroy a
        // root further along the copy; its memory is still held, so IsAlive can be asked.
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
        // A pass that finds nothing ends the work, so a scene whose hooks create no objects
        // finishes on the second pass.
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
    ++changes_;
    for (int h = 0; h < Component::kPerFrameHooks; ++h) {
        component.hookSlot_[h] = hooks_[h].list.size();
        hooks_[h].list.push_back(&component);
    }
}

void Scene::DropFromHookLists(Component& component) {
    for (int h = 0; h < Component::kPerFrameHooks; ++h) {
        HookList& hl = hooks_[h];
        const std::size_t slot = component.hookSlot_[h];
        // The slot number can be stale: RunOne may have emptied the slot, and compaction may since
        // have given it to another component. Comparing the pointer keeps that other component in
        // the list and emptySlots exact.
        if (slot < hl.list.size() && hl.list[slot] == &component) {
            hl.list[slot] = nullptr;
            ++hl.emptySlots;
        }
    }
}

void Scene::QueueFirstActive(Component& component) {
    // Switching a component off and on again before its first active frame still leaves one queue
    // entry.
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
    // Set before any hook runs, so SetActive and RefreshActive ignore the object from here on and
    // no hook can switch it back on.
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
    // The size is read again each time round, so a component added by a hook during the walk is
    // destroyed too.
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
        DropFromHookLists(*c);
    }
    object.EndLife();
    // Read after the children are released, since their removals can move this object. The last
    // object fills the gap: with five objects and index 1, the one at 4 moves to 1 and its index_
    // becomes 1.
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
    DropFromHookLists(component);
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
        // Cleared before the test, so a component that is disabled when its turn comes can queue
        // again once it is re-enabled.
        c->firstActiveQueued_ = false;
        if (c->firstActiveDone_ || !c->IsActiveAndEnabled())
            continue;
        // Set before the hook, so a component that switches itself off and on inside OnFirstActive
        // is not queued a second time.
        c->firstActiveDone_ = true;
        ++changes_; // it may run per-frame hooks from now on
        RunGuarded("OnFirstActive", [&] { c->OnFirstActive(); });
    }
    firstActive_.erase(firstActive_.begin(), firstActive_.begin() + static_cast<long>(count));
}

void Scene::RunOne(HookList& hl, std::size_t slot, std::uint8_t bit, void (Component::*fn)(),
                   const char* what) {
    Component* c = hl.list[slot];
    // Tested again even for cached slots, because the cache does not follow slots emptied by this
    // function. It also holds per-frame hooks back until OnFirstActive has had its turn.
    if (!c || !c->firstActiveDone_ || !c->IsActiveAndEnabled())
        return;
    RunGuarded(what, [&] { (c->*fn)(); });
    // The base hook ran: the class has none of its own, so it leaves this list for good.
    // The memory of a component destroyed by its own hook is held to the end of the frame.
    if ((c->missingHooks_ & bit) && hl.list[slot] == c) {
        hl.list[slot] = nullptr;
        ++hl.emptySlots;
    }
}

void Scene::RunPerFrame(int hook, void (Component::*fn)(), const char* what) {
    HookList& hl = hooks_[hook];
    const auto bit = static_cast<std::uint8_t>(1 << hook);
    // Components added during the step sit past `count` and wait for the next frame.
    const std::size_t count = hl.list.size();
    if (!hl.built || hl.builtAt != changes_) {
        hl.runnable.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (const Component* c = hl.list[i];
                c && c->firstActiveDone_ && c->IsActiveAndEnabled())
                hl.runnable.push_back(i);
        hl.builtAt = changes_;
        hl.built = true;
    }
    // A hook that changes the scene (switches something on, say) makes the rest of the step
    // walk the whole list from there, as if there were no cache.
    std::size_t rest = count;
    for (std::size_t k = 0; k < hl.runnable.size(); ++k) {
        const std::size_t slot = hl.runnable[k];
        RunOne(hl, slot, bit, fn, what);
        if (changes_ != hl.builtAt) {
            // With 10 slots and runnable slots 2, 5 and 8, a change made by slot 5 sets rest to 6,
            // and slots 6 to 9 are each tested. A component switched on at slot 3 waits for the
            // next frame, when the differing count rebuilds the cache.
            rest = slot + 1;
            break;
        }
    }
    for (std::size_t i = rest; i < count; ++i)
        RunOne(hl, i, bit, fn, what);
}

void Scene::RunFrame() {
    RunPerFrame(Component::kFrame, &Component::OnFrame, "OnFrame");
}
void Scene::RunAfterFrame() {
    RunPerFrame(Component::kAfterFrame, &Component::OnAfterFrame, "OnAfterFrame");
}
void Scene::RunDraw() {
    RunPerFrame(Component::kDraw, &Component::OnDraw, "OnDraw");
}

void Scene::RunDestructions() {
    if (!timedDestroy_.empty()) {
        double now = clock_.GameTime();
        std::vector<TimedDestroy> due;
        // Entries still waiting stay in front and those due, including any due exactly now, go to
        // the back. The sort then orders them by due time, and equal times by the order of the
        // requests.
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
        // Hooks append to pendingDestroy_ while the batch is walked, so the batch is moved out
        // first and the loop repeats until no request is left.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& pending : batch) {
            if (auto* o = std::get_if<Handle<SceneObject>>(&pending))
                DestroyImmediate(o->Get());
            else
                DestroyImmediate(std::get<Handle<Component>>(pending).Get());
        }
    }
    // Freed only now that the destruction hooks are done, since those hooks and the loops that
    // called them may still hold pointers into this memory.
    graveyard_.clear();
    if (!componentGraveyard_.empty()) {
        componentGraveyard_.clear();
        for (auto& o : objects_) {
            auto& list = o->components_;
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        }
    }
    for (int h = 0; h < Component::kPerFrameHooks; ++h) {
        HookList& hl = hooks_[h];
        if (hl.emptySlots == 0)
            continue;
        std::erase(hl.list, nullptr);
        // Compaction does not raise the change count, so builtAt alone would let stale slot
        // numbers through.
        hl.built = false; // the slots moved
        for (std::size_t i = 0; i < hl.list.size(); ++i)
            hl.list[i]->hookSlot_[h] = i;
        hl.emptySlots = 0;
    }
}

} // namespace engine

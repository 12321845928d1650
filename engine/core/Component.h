#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Scene;
class Transform;
class Routine;
using RoutineId = std::uint64_t;

// Behaviour attached to a scene object. Hooks, in the order they can come:
//   OnCreated      once: at once on an active object, or when the object first becomes active
//   OnEnabled      each time it becomes active and enabled in the hierarchy
//   OnFirstActive  once, at the start of the frame after it first became active and enabled
//   OnFrame / OnAfterFrame / OnDraw   every frame while active and enabled
//   OnDisabled     each time it stops being active and enabled
//   OnDestroyed    once, if OnCreated ran
// A failure thrown from a hook is logged and the frame goes on.
// The scene keeps one list per per-frame hook. A component that does not override a hook is
// dropped from that hook's list the first time the base version runs, so each frame visits a
// component only for the hooks it has; an override therefore never calls the base hook.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Timed routines; they stop when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // A delayed call in game time that dies with the component.
    void CallLater(std::string name, float seconds, std::function<void()> fn);
    void CancelCall(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstActive() {}
    virtual void OnFrame() { missingHooks_ |= kHookFrame; }
    virtual void OnAfterFrame() { missingHooks_ |= kHookAfterFrame; }
    virtual void OnDraw() { missingHooks_ |= kHookDraw; }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Scene;

    // Per-frame hooks, as indexes into the scene's hook lists and as bits.
    enum PerFrameHook : std::uint8_t { kFrame, kAfterFrame, kDraw, kPerFrameHooks };
    static constexpr std::uint8_t kHookFrame = 1 << kFrame;
    static constexpr std::uint8_t kHookAfterFrame = 1 << kAfterFrame;
    static constexpr std::uint8_t kHookDraw = 1 << kDraw;

    void NotifyActivated();
    void NotifyDeactivated();
    void NotifyDestroyed();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledNotified_ = false;
    bool firstActiveDone_ = false;
    bool firstActiveQueued_ = false;
    bool destroyed_ = false;
    std::uint8_t missingHooks_ = 0; // base hooks that ran: the class does not override them
    std::size_t hookSlot_[kPerFrameHooks] = {};
};

} // namespace engine

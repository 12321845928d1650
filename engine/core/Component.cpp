/*
 * Turns activation, enabling and destruction into paired hook calls. SceneObject and Scene drive
 * the Notify methods and game code drives SetEnabled; they share enabledNotified_, which records
 * that an OnEnabled still awaits its OnDisabled. The flag for a hook changes before that hook
 * runs, so a hook that re-enters these methods sees the new state.
 */
#include "engine/core/Component.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_)
        return;
    enabled_ = enabled;
    if (owner_)
        GetScene().NoteChange();
    // Before OnCreated has run only the flag changes; NotifyActivated reads it when the object
    // first becomes active.
    if (!owner_ || !owner_->ActiveInHierarchy() || !created_)
        return;
    if (enabled) {
        enabledNotified_ = true;
        RunGuarded("OnEnabled", [&] { OnEnabled(); });
        if (!firstActiveDone_)
            GetScene().QueueFirstActive(*this);
    } else if (enabledNotified_) {
        enabledNotified_ = false;
        RunGuarded("OnDisabled", [&] { OnDisabled(); });
    }
}

void Component::NotifyActivated() {
    if (destroyed_)
        return;
    if (!created_) {
        created_ = true;
        RunGuarded("OnCreated", [&] { OnCreated(); });
    }
    // OnCreated may have disabled or destroyed this component or switched its owner off, so
    // everything is tested again.
    if (enabled_ && !enabledNotified_ && !destroyed_ && owner_->ActiveInHierarchy()) {
        enabledNotified_ = true;
        RunGuarded("OnEnabled", [&] { OnEnabled(); });
        if (!firstActiveDone_)
            GetScene().QueueFirstActive(*this);
    }
}

void Component::NotifyDeactivated() {
    if (enabledNotified_) {
        enabledNotified_ = false;
        RunGuarded("OnDisabled", [&] { OnDisabled(); });
    }
    StopAllRoutines();
}

void Component::NotifyDestroyed() {
    if (destroyed_)
        return;
    if (enabledNotified_) {
        enabledNotified_ = false;
        RunGuarded("OnDisabled", [&] { OnDisabled(); });
    }
    // Set before OnDestroyed, so StartRoutine and CallLater refuse work from that hook; the calls
    // below clear what OnDisabled may have started.
    destroyed_ = true;
    if (created_)
        RunGuarded("OnDestroyed", [&] { OnDestroyed(); });
    StopAllRoutines();
    CancelAllCalls();
}

} // namespace engine

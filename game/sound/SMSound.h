#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/time/Routine.h"

#include <string>

namespace game {

class SoundManager;

// One playing or loading effect, handed back to the caller for further control. Every setter
// returns the sound itself, so calls chain. A sound that is not valid (refused, or already
// removed) ignores them, except that SetVolume still stores its own factor and AttachToObject
// its node.
class SMSound {
public:
    std::string Name;
    engine::Handle<engine::AudioSource> Source;
    bool IsLoading = false;
    engine::RoutineId LoadingCoroutine = 0;
    bool IsPossessedLoading = false; // holds the service's single loading slot
    float SelfVolume = 1;
    bool IsAttachedToTransform = false;
    engine::Handle<engine::Transform> Attach;
    bool IsValid = false;

    float GetVolume() const { return SelfVolume; }
    // The source plays at the sound volume × its correction × v.
    SMSound& SetVolume(float v);
    SMSound& SetLooped(bool looped);
    // A pausable sound is held while the listener is paused; the others play on.
    SMSound& SetPausable(bool pausable);
    SMSound& Set3D(bool spatial);
    // Follows `node` after every frame's updates, starting at its position now.
    SMSound& AttachToObject(engine::Transform* node);
    SMSound& SetPosition(engine::Vec3 position);
    // Ends a load in progress or stops the source; the service removes the sound afterwards.
    SMSound& Stop();

private:
    friend class SoundManager;

    // The source, when this sound is valid and it still exists.
    engine::AudioSource* LiveSource() const { return IsValid ? Source.Get() : nullptr; }

    engine::Handle<SoundManager> manager_;
};

} // namespace game

/*
 * Passes a caller's changes on to the audio source behind one effect. The source is looked up
 * again in every call, since the service destroys it when the sound ends. Volume and stopping go
 * through the service, which knows the global volume and the loading state.
 */
#include "game/sound/SMSound.h"

#include "engine/core/SceneObject.h"
#include "game/sound/SoundManager.h"

namespace game {

SMSound& SMSound::SetVolume(float v) {
    SelfVolume = v;
    if (engine::AudioSource* source = LiveSource()) {
        if (SoundManager* manager = manager_.Get())
            source->volume = manager->EffectVolume(v);
        else
            source->volume = v;
    }
    return *this;
}

SMSound& SMSound::SetLooped(bool looped) {
    if (engine::AudioSource* source = LiveSource())
        source->loop = looped;
    return *this;
}

SMSound& SMSound::SetPausable(bool pausable) {
    if (engine::AudioSource* source = LiveSource())
        source->ignoreListenerPause = !pausable;
    return *this;
}

SMSound& SMSound::Set3D(bool spatial) {
    if (engine::AudioSource* source = LiveSource())
        source->spatialBlend = spatial ? 1.0f : 0.0f;
    return *this;
}

SMSound& SMSound::AttachToObject(engine::Transform* node) {
    Attach = node;
    IsAttachedToTransform = true;
    if (engine::AudioSource* source = LiveSource(); source && node)
        source->GetTransform().SetPosition(node->Position());
    return *this;
}

SMSound& SMSound::SetPosition(engine::Vec3 position) {
    if (engine::AudioSource* source = LiveSource())
        source->GetTransform().SetPosition(position);
    return *this;
}

// A sound still loading has a routine to end and may hold the loading slot, so the service does
// the stopping; halting just the source would let the clip start once loaded.
SMSound& SMSound::Stop() {
    if (!IsValid)
        return *this;
    if (SoundManager* manager = manager_.Get())
        manager->StopSound(*this);
    else if (engine::AudioSource* source = Source.Get())
        source->Stop();
    return *this;
}

} // namespace game

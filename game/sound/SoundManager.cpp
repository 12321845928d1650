/*
 * Plays effects and music through one service object, which the static calls create on first use
 * and which goes on living across scene reloads. An effect gets its own source object and an entry
 * in `_sounds`; its clip comes from the preloaded map or from a routine, and those routines load
 * one at a time. Music has one current track in `_music`, while replaced tracks fade out in a
 * separate list. The frame step sweeps out finished effects, drives the automatic pause and moves
 * the fades. Volumes and mutes live in `_settings`; a change is saved first and then pushed to the
 * sources already playing.
 */
#include "game/sound/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

// The folders are joined, so effect "hit" is loaded from "Sounds/Sounds/hit" and track "theme"
// from "Sounds/Music/theme".
constexpr const char* kSoundsFolder = "Sounds/";
constexpr const char* kEffectsFolder = "Sounds/";
constexpr const char* kMusicFolder = "Music/";
// Below this time scale the game counts as paused.
constexpr float kPauseTimeScale = 0.1f;

// Null when no scheduler is current; callers then count no time.
const engine::Clock* CurrentClock() {
    engine::Scheduler* scheduler = engine::Scheduler::Current();
    return scheduler ? &scheduler->GetClock() : nullptr;
}

// `t` is clamped, so the result never passes either end: from 0.8 to 0 at t = 0.25 gives 0.6, and
// t = 1.5 still gives 0.
float Lerp01(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

// What a refused call hands back: a sound that ignores every operation.
SoundManager::SoundPtr NotPlayed(std::string name) {
    // `IsValid` keeps its default of false, and no entry is made in `_sounds`, so this sound
    // counts towards no limit.
    auto sound = std::make_shared<SMSound>();
    sound->Name = std::move(name);
    return sound;
}

// The values the player chose, for when the service is gone.
SoundManagerSettings SavedSettings() {
    SoundManagerSettings settings;
    settings.LoadSaved();
    return settings;
}

} // namespace

// --- the single instance ---

SoundManager* SoundManager::Instance() {
    if (applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance 'SoundManager' already destroyed on application "
                             "quit. Won't create again - returning null.");
        return nullptr;
    }
    // The handle can go empty while `_inited` is still set, so both are checked before the service
    // is reused.
    if (_inited)
        if (SoundManager* existing = _instance.Get())
            return existing;
    _inited = false;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("SoundManager: no scene to create the sound service in");
        return nullptr;
    }
    // `OnCreated` of the new component is what fills `_instance`; the return value below depends
    // on it having run.
    scene->CreateObject(kObjectName)->AddComponent<SoundManager>();
    return _instance.Get();
}

// Tells only that the service has not been shut down. It can be true before any service exists.
bool SoundManager::IsValid() {
    return !applicationIsQuitting;
}

// Forgets the instance without destroying its object, and lifts the shutdown mark so that
// `Instance` can create a service again.
void SoundManager::ResetForTests() {
    _instance.Reset();
    _inited = false;
    applicationIsQuitting = false;
}

// The first service to get here claims the instance. A later one destroys its own object and
// leaves `setUp_` false, which makes its other callbacks do nothing.
void SoundManager::OnCreated() {
    if (_inited && _instance) {
        GetScene().Destroy(&Owner());
        return;
    }
    setUp_ = true;
    _inited = true;
    _instance = this;

    // Only roots survive a reload, so the service stands on its own.
    if (Owner().GetTransform().Parent())
        Owner().GetTransform().SetParent(nullptr, true);
    Owner().SetSurvivesReload(true);

    if (auto asset = engine::Resources::LoadSettings<SoundManagerSettings>(kSettingsName)) {
        // A copy: the player's volumes must not leak into the shared designer asset.
        _settings = std::make_shared<SoundManagerSettings>(*asset);
    } else {
        engine::Log::Warning("SoundManagerSettings not founded resources. Using default settings");
        _settings = std::make_shared<SoundManagerSettings>();
    }
    // Loaded after the designer values, so that what the player saved wins over the asset.
    _settings->LoadSaved();

    _preloadedClips.reserve(16);
    // Clips are filed under their own names, the key `PlayByName` looks up. Of two clips with one
    // name the first stays.
    for (const auto& clip : _settings->PreloadedLoadedClips)
        if (clip)
            _preloadedClips.try_emplace(clip->Name(), PreloadedClip{clip, 1});

    ApplySoundVolume();
    ApplyMusicVolume();
    ApplySoundMuted();
    ApplyMusicMuted();
}

// Acts only when the object itself has gone inactive; disabling just the component returns early.
// The sounds cut off here have no clip yet, so `IfFinished` later reports them as finished and the
// sweep removes them.
void SoundManager::OnDisabled() {
    if (!setUp_ || Owner().ActiveInHierarchy())
        return;
    // Deactivation stops the routines: a load cut off here must not keep the loading slot,
    // or no effect would ever load again.
    for (const SoundPtr& sound : _sounds) {
        if (!sound->IsLoading)
            continue;
        sound->IsLoading = false;
        sound->IsPossessedLoading = false;
        sound->LoadingCoroutine = 0;
    }
    _loadingInProgress = false;
}

void SoundManager::OnDestroyed() {
    if (!setUp_)
        return; // a duplicate going away leaves the service alone
    // From here on `Instance` returns null, so a late call during teardown cannot bring a new
    // service to life. Getters then read the saved settings, and play calls hand back a refused
    // sound.
    applicationIsQuitting = true;
    // The listener is global; a service that held it lets go.
    if (_settings->AutoPause && engine::AudioListener::IsPaused())
        engine::AudioListener::SetPaused(false);
}

// --- static operations ---

SoundManager::SoundPtr SoundManager::PlaySound(const std::string& name) {
    SoundManager* m = Instance();
    return m ? m->PlayByName(name, true, nullptr) : NotPlayed(name);
}

SoundManager::SoundPtr SoundManager::PlaySoundUI(const std::string& name) {
    SoundManager* m = Instance();
    return m ? m->PlayByName(name, false, nullptr) : NotPlayed(name);
}

SoundManager::SoundPtr SoundManager::PlaySound(const std::string& name,
                                               const engine::AudioBundle& bundle) {
    SoundManager* m = Instance();
    return m ? m->PlayByName(name, true, &bundle) : NotPlayed(name);
}

SoundManager::SoundPtr SoundManager::PlaySoundUI(const std::string& name,
                                                 const engine::AudioBundle& bundle) {
    SoundManager* m = Instance();
    return m ? m->PlayByName(name, false, &bundle) : NotPlayed(name);
}

// A null clip gives a null result, not a refused sound, so a caller that may pass null must check
// before chaining setters.
SoundManager::SoundPtr SoundManager::PlaySound(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip)
        return nullptr;
    SoundManager* m = Instance();
    // Only one branch is evaluated, so `clip` is still intact when its name is read for the
    // refused sound.
    return m ? m->PlayClip(std::move(clip), true) : NotPlayed(clip->Name());
}

SoundManager::SoundPtr SoundManager::PlaySoundUI(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip)
        return nullptr;
    SoundManager* m = Instance();
    return m ? m->PlayClip(std::move(clip), false) : NotPlayed(clip->Name());
}

// The caller gets no sound back. The limits on sounds are tested when the delay ends, not now.
void SoundManager::PlaySoundWithDelay(const std::string& name, float delay, bool pausable) {
    if (SoundManager* m = Instance())
        m->StartRoutine(m->DelayedRoutine(name, delay, pausable));
}

void SoundManager::LoadSound(const std::string& name) {
    if (SoundManager* m = Instance())
        m->Preload(name);
}

void SoundManager::UnloadSound(const std::string& name, bool force) {
    // Checked before `Instance`, which would log a warning for each unload made after shutdown.
    if (!IsValid())
        return;
    if (SoundManager* m = Instance())
        m->Unload(name, force);
}

void SoundManager::PlayMusic(const std::string& name) {
    if (SoundManager* m = Instance())
        m->StartMusic(name);
}

void SoundManager::StopMusic() {
    if (SoundManager* m = Instance())
        m->FadeOutMusic();
}

void SoundManager::Pause() {
    if (SoundManager* m = Instance())
        m->PauseListener(true);
}

void SoundManager::UnPause() {
    if (SoundManager* m = Instance())
        m->PauseListener(false);
}

void SoundManager::StopAllPausableSounds() {
    if (SoundManager* m = Instance())
        m->StopPausable();
}

float SoundManager::GetMusicVolume() {
    SoundManager* m = Instance();
    return m ? m->_settings->_volumeMusic : SavedSettings()._volumeMusic;
}

void SoundManager::SetMusicVolume(float volume) {
    // NaN is refused here because `std::clamp` would let it through and it would then be saved.
    SoundManager* m = Instance();
    if (!m || std::isnan(volume))
        return;
    m->_settings->_volumeMusic = std::clamp(volume, 0.0f, 1.0f);
    m->_settings->Save();
    m->ApplyMusicVolume();
    // Raised last, so a listener that asks for the volume gets the new, clamped value.
    OnVolumeChanged.Raise();
}

float SoundManager::GetSoundVolume() {
    SoundManager* m = Instance();
    return m ? m->_settings->_volumeSound : SavedSettings()._volumeSound;
}

void SoundManager::SetSoundVolume(float volume) {
    SoundManager* m = Instance();
    if (!m || std::isnan(volume))
        return;
    m->_settings->_volumeSound = std::clamp(volume, 0.0f, 1.0f);
    m->_settings->Save();
    m->ApplySoundVolume();
    OnVolumeChanged.Raise();
}

bool SoundManager::GetMusicMuted() {
    SoundManager* m = Instance();
    return m ? m->_settings->_mutedMusic : SavedSettings()._mutedMusic;
}

void SoundManager::SetMusicMuted(bool muted) {
    SoundManager* m = Instance();
    if (!m)
        return;
    // The mute is kept apart from the volume, so unmuting brings back the level the player had
    // chosen.
    m->_settings->_mutedMusic = muted;
    m->_settings->Save();
    m->ApplyMusicMuted();
}

bool SoundManager::GetSoundMuted() {
    SoundManager* m = Instance();
    return m ? m->_settings->_mutedSound : SavedSettings()._mutedSound;
}

void SoundManager::SetSoundMuted(bool muted) {
    SoundManager* m = Instance();
    if (!m)
        return;
    m->_settings->_mutedSound = muted;
    m->_settings->Save();
    m->ApplySoundMuted();
}

bool SoundManager::IfPreloaded(std::string_view name) const {
    return _preloadedClips.contains(std::string(name));
}

// --- effects ---

SoundManager::SoundPtr SoundManager::PlayByName(const std::string& name, bool pausable,
                                                const engine::AudioBundle* bundle) {
    auto sound = std::make_shared<SMSound>();
    sound->Name = name;
    sound->SelfVolume = 1;
    sound->manager_ = this;
    if (name.empty()) {
        engine::Log::Info("Sound null or empty");
        return sound;
    }
    // Sounds still loading, and finished ones not yet swept, count too. The new sound is not in
    // the list yet, so at most `kMaxDuplicates` entries of one name can come from here.
    const auto sameName = std::count_if(_sounds.begin(), _sounds.end(),
                                        [&](const SoundPtr& s) { return s->Name == name; });
    if (static_cast<std::size_t>(sameName) >= kMaxDuplicates) {
        engine::Log::Info("Too much duplicates for sound: " + name);
        return sound;
    }
    if (_sounds.size() >= kMaxSounds) {
        engine::Log::Info("Too much sounds");
        return sound;
    }

    // The source and the entry exist before the clip does. The caller can therefore set up a sound
    // that is still loading, and the limits already include it.
    engine::AudioSource* source = MakeEffectSource(name, pausable);
    sound->Source = source;
    sound->IsValid = true;
    _sounds.push_back(sound);

    // A preloaded clip wins even when the caller named a bundle.
    if (auto it = _preloadedClips.find(name); it != _preloadedClips.end()) {
        source->clip = it->second.clip;
        source->Play();
        return sound;
    }
    // The routine can outlive this call, so it gets its own copy of the bundle and not the
    // caller's pointer.
    std::optional<engine::AudioBundle> from;
    if (bundle)
        from = *bundle;
    sound->LoadingCoroutine = StartRoutine(LoadingRoutine(sound, name, std::move(from)));
    return sound;
}

// Only the total limit applies here, not the one per name. The sound is filed under the clip's
// name, though, so it does count against later calls of `PlayByName` with that name.
SoundManager::SoundPtr SoundManager::PlayClip(std::shared_ptr<engine::AudioClip> clip,
                                              bool pausable) {
    if (!clip)
        return nullptr;
    auto sound = std::make_shared<SMSound>();
    sound->Name = clip->Name();
    sound->SelfVolume = 1;
    sound->manager_ = this;
    if (_sounds.size() >= kMaxSounds) {
        engine::Log::Info("Too much sounds");
        return sound;
    }
    engine::AudioSource* source = MakeEffectSource(sound->Name, pausable);
    sound->Source = source;
    sound->IsValid = true;
    _sounds.push_back(sound);
    source->clip = std::move(clip);
    source->Play();
    return sound;
}

engine::AudioSource* SoundManager::MakeEffectSource(const std::string& name, bool pausable) {
    engine::SceneObject* object = GetScene().CreateObject("Sound: " + name, &GetTransform());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->output = _settings->SoundAudioMixerGroup;
    source->priority = 128;
    source->playOnAwake = false;
    // A new source takes over the current mute and volume itself, since the `Apply` methods reach
    // only sounds already in the list.
    source->mute = _settings->_mutedSound;
    source->volume = EffectVolume(1);
    // This flag is the only record of whether a sound is pausable; `StopPausable` and `IfFinished`
    // read it back.
    source->ignoreListenerPause = !pausable;
    return source;
}

// The parameters are taken by value so that they live in the coroutine across its waits, whatever
// the caller does with its own.
engine::Routine SoundManager::LoadingRoutine(SoundPtr sound, std::string name,
                                             std::optional<engine::AudioBundle> bundle) {
    // Keeps `IfFinished` from taking a sound without a clip for a finished one while it waits its
    // turn.
    sound->IsLoading = true;
    while (_loadingInProgress)
        co_await engine::NextFrame{};

    // There is no wait between seeing the slot free and taking it, so two waiting routines cannot
    // both get it.
    _loadingInProgress = true;
    // Lets `StopSound` tell the sound that holds the slot from those merely queued; stopping a
    // queued one must not free a slot that another load is using.
    sound->IsPossessedLoading = true;
    std::shared_ptr<engine::AudioLoadRequest> request =
        bundle ? bundle->LoadAsync(name)
               : engine::AudioClips::LoadAsync(std::string(kSoundsFolder) + kEffectsFolder + name);
    while (request && !request->IsDone())
        co_await engine::NextFrame{};

    sound->IsPossessedLoading = false;
    _loadingInProgress = false;
    std::shared_ptr<engine::AudioClip> clip = request ? request->Clip() : nullptr;
    if (!clip)
        engine::Log::Info("Sound not loaded: " + name);

    // After a failed load the source is left without a clip, and the sweep removes the sound. If
    // the source has gone in the meantime, the clip is simply dropped.
    sound->IsLoading = false;
    if (engine::AudioSource* source = sound->Source.Get()) {
        source->clip = std::move(clip);
        source->Play();
    }
}

// A pausable delay runs on scaled time and stands still at time scale 0; the other kind runs on
// real time. With 0.5 s and frames of 0.2 s the timer goes 0.3, 0.1, -0.1, and the sound starts
// one frame after that last step. A delay of zero or less skips the wait.
engine::Routine SoundManager::DelayedRoutine(std::string name, float delay, bool pausable) {
    float timer = delay;
    while (timer > 0) {
        if (const engine::Clock* clock = CurrentClock())
            timer -= pausable ? clock->DeltaTime() : clock->UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    PlayByName(name, pausable, nullptr);
}

void SoundManager::Preload(const std::string& name) {
    auto clip = engine::AudioClips::Load(std::string(kSoundsFolder) + kEffectsFolder + name);
    if (!clip)
        return;
    clip->LoadAudioData();
    // A name already in the map keeps its present entry and level.
    _preloadedClips.try_emplace(name, PreloadedClip{std::move(clip), 1});
}

void SoundManager::Unload(const std::string& name, bool force) {
    auto it = _preloadedClips.find(name);
    // Entries of level 2 or higher stay unless forced; those made in `Preload` and `OnCreated`
    // have level 1.
    if (it == _preloadedClips.end() || (it->second.level >= 2 && !force))
        return;
    std::shared_ptr<engine::AudioClip> clip = std::move(it->second.clip);
    _preloadedClips.erase(it);
    // Clips marked to preload their audio data keep it; only the map's hold on them ends.
    if (clip && !clip->preloadAudioData)
        clip->UnloadAudioData();
}

// The sound stays in `_sounds` until the sweep finds it finished, so callers may stop sounds while
// looping over the list.
void SoundManager::StopSound(SMSound& sound) {
    if (sound.IsLoading) {
        StopRoutine(sound.LoadingCoroutine);
        // The stopped routine can no longer free the slot itself, and every later load would wait
        // for it forever.
        if (sound.IsPossessedLoading) {
            sound.IsPossessedLoading = false;
            _loadingInProgress = false;
        }
        sound.IsLoading = false;
    } else if (engine::AudioSource* source = sound.Source.Get()) {
        source->Stop();
    }
}

void SoundManager::StopPausable() {
    for (const SoundPtr& sound : _sounds) {
        engine::AudioSource* source = sound->Source.Get();
        if (source && !source->ignoreListenerPause)
            StopSound(*sound);
    }
}

void SoundManager::PauseListener(bool paused) {
    // With `AutoPause` on, `OnFrame` sets the listener from the time scale and would overrule a
    // manual pause, so manual calls are ignored.
    if (!_settings->AutoPause)
        engine::AudioListener::SetPaused(paused);
}

// --- music ---

void SoundManager::StartMusic(const std::string& name) {
    if (name.empty()) {
        engine::Log::Info("Music empty or null");
        return;
    }
    // The name is cleared by `FadeOutMusic`, so a stopped track can be started again at once, even
    // while its old source is still fading.
    if (name == _currentMusicName) {
        engine::Log::Info("Music already playing: " + name);
        return;
    }
    // Must come before the name is stored, because it clears `_currentMusicName`.
    FadeOutMusic();
    _currentMusicName = name;
    // A missing track is still set up: it plays silent.
    // Streamed: a track is decoded as it plays, not all at once when it starts.
    auto clip = engine::AudioClips::LoadStreamed(std::string(kSoundsFolder) + kMusicFolder + name);
    if (!clip)
        engine::Log::Warning("Music not loaded: " + name);
    engine::SceneObject* object = GetScene().CreateObject("Music: " + name, &GetTransform());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->output = _settings->MusicAudioMixerGroup;
    source->loop = true;
    source->priority = 0;
    source->playOnAwake = false;
    source->mute = _settings->_mutedMusic;
    // Music plays on while the listener is paused.
    source->ignoreListenerPause = true;
    source->clip = std::move(clip);
    // Starts silent; `StepFadeIn` raises it to `TargetVolume`.
    source->volume = 0;
    source->Play();
    _music = SMMusic{.Source = source,
                     .Timer = 0,
                     .FadingTime = _settings->MusicFadeTime,
                     .TargetVolume = _settings->_volumeMusic * _settings->MusicVolumeCorrection,
                     .FadingIn = true,
                     ._name = {}};
}

void SoundManager::FadeOutMusic() {
    _currentMusicName.clear();
    if (!_music)
        return;
    // The fade starts from the volume of this moment, so a track stopped halfway through its
    // fade-in does not jump.
    if (engine::AudioSource* source = _music->Source.Get())
        _musicFadingsOut.push_back({source, 0, _settings->MusicFadeTime, source->volume});
    _music.reset();
}

// --- volumes and switches ---

float SoundManager::EffectVolume(float selfVolume) const {
    // For example, a player volume of 0.5, a correction of 0.8 and a sound's own factor of 0.5
    // give 0.2.
    return _settings->_volumeSound * _settings->SoundVolumeCorrection * selfVolume;
}

void SoundManager::ApplySoundVolume() {
    for (const SoundPtr& sound : _sounds)
        if (engine::AudioSource* source = sound->Source.Get())
            source->volume = EffectVolume(sound->SelfVolume);
}

void SoundManager::ApplyMusicVolume() {
    if (!_music)
        return;
    // Ends a fade-in still running, which would otherwise overwrite the new volume on the next
    // frame.
    _music->FadingIn = false;
    _music->TargetVolume = _settings->_volumeMusic * _settings->MusicVolumeCorrection;
    if (engine::AudioSource* source = _music->Source.Get())
        source->volume = _music->TargetVolume;
}

void SoundManager::ApplySoundMuted() {
    for (const SoundPtr& sound : _sounds)
        if (engine::AudioSource* source = sound->Source.Get())
            source->mute = _settings->_mutedSound;
}

void SoundManager::ApplyMusicMuted() {
    if (_music)
        if (engine::AudioSource* source = _music->Source.Get())
            source->mute = _settings->_mutedMusic;
}

// --- the frame ---

void SoundManager::OnFrame() {
    if (!setUp_)
        return;
    const engine::Clock* clock = CurrentClock();
    // Unscaled, so music fades keep their pace while the game is paused. Without a clock they
    // stand still.
    const float dt = clock ? clock->UnscaledDeltaTime() : 0.0f;

    // Runs before the automatic pause below, so the sweep judges sounds by the listener state from
    // before this frame's switch.
    RemoveOneFinishedSound();
    if (_settings->AutoPause && clock) {
        const bool pause = clock->TimeScale() < kPauseTimeScale;
        if (engine::AudioListener::IsPaused() != pause)
            engine::AudioListener::SetPaused(pause);
    }
    StepFadingsOut(dt);
    StepFadeIn(dt);
}

void SoundManager::OnAfterFrame() {
    if (!setUp_)
        return;
    for (const SoundPtr& sound : _sounds) {
        if (!sound->IsAttachedToTransform)
            continue;
        engine::Transform* node = sound->Attach.Get();
        engine::AudioSource* source = sound->LiveSource();
        // When the followed node is gone, the source stays at its last position.
        if (node && source)
            source->GetTransform().SetPosition(node->Position());
    }
}

// A silent source is not proof of an end: the clip's data may still be loading, or a paused
// listener may be holding a pausable sound. A sound with no source or no clip has nothing left to
// play and counts as finished.
bool SoundManager::IfFinished(const SMSound& sound) const {
    if (sound.IsLoading)
        return false;
    const engine::AudioSource* source = sound.Source.Get();
    if (!source)
        return true;
    if (source->IsPlaying())
        return false;
    if (!source->clip)
        return true;
    return source->clip->LoadState() != engine::AudioClip::DataState::Loading &&
           (source->ignoreListenerPause || !engine::AudioListener::IsPaused());
}

// Takes out one sound per call, so three that end together need three frames, and the later ones
// count towards the limits until then.
void SoundManager::RemoveOneFinishedSound() {
    auto it = std::find_if(_sounds.begin(), _sounds.end(),
                           [&](const SoundPtr& s) { return IfFinished(*s); });
    if (it == _sounds.end())
        return;
    SoundPtr sound = *it;
    _sounds.erase(it);
    // The caller may still hold this sound; clearing the flag makes its setters stop reaching for
    // the source.
    sound->IsValid = false;
    if (engine::AudioSource* source = sound->Source.Get())
        GetScene().Destroy(&source->Owner());
}

void SoundManager::StepFadingsOut(float dt) {
    // The index moves on only when nothing was erased, as erasing shifts the next entry into place
    // `i`.
    for (std::size_t i = 0; i < _musicFadingsOut.size();) {
        SMMusicFadingOut& fading = _musicFadingsOut[i];
        engine::AudioSource* source = fading.Source.Get();
        if (!source) {
            _musicFadingsOut.erase(_musicFadingsOut.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        fading.Timer += dt;
        // Tested before the division below, so a fade time of zero ends the fade on its first step
        // and is never a divisor.
        if (fading.Timer >= fading.FadingTime) {
            GetScene().Destroy(&source->Owner());
            _musicFadingsOut.erase(_musicFadingsOut.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        source->volume = Lerp01(fading.StartVolume, 0, fading.Timer / fading.FadingTime);
        ++i;
    }
}

void SoundManager::StepFadeIn(float dt) {
    if (!_music || !_music->FadingIn)
        return;
    engine::AudioSource* source = _music->Source.Get();
    if (!source)
        return;
    _music->Timer += dt;
    // Sets the exact target at the end. Halfway, with a target of 0.4 and 1 s of 2 s gone, the
    // volume is 0.2.
    if (_music->Timer >= _music->FadingTime) {
        source->volume = _music->TargetVolume;
        _music->FadingIn = false;
    } else {
        source->volume = Lerp01(0, _music->TargetVolume, _music->Timer / _music->FadingTime);
    }
}

} // namespace game

#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"
#include "engine/time/Routine.h"
#include "game/sound/SMSound.h"
#include "game/sound/SoundManagerSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// The sound service: named effects, one looping music track with fades, the saved volumes and
// mute switches, and holding the pausable sounds while the game is slowed down. It creates
// itself on first use and lives on its own root object across scene reloads. The game talks
// to it through the static operations, which do nothing once the service is gone.
class SoundManager : public engine::Component {
public:
    using SoundPtr = std::shared_ptr<SMSound>;

    struct PreloadedClip {
        std::shared_ptr<engine::AudioClip> clip;
        int level = 1;
    };
    struct SMMusic {
        engine::Handle<engine::AudioSource> Source;
        float Timer = 0;
        float FadingTime = 0;
        float TargetVolume = 0;
        bool FadingIn = false;
        std::string _name;
    };
    struct SMMusicFadingOut {
        engine::Handle<engine::AudioSource> Source;
        float Timer = 0;
        float FadingTime = 0;
        float StartVolume = 0;
    };

    static constexpr const char* kObjectName = "SoundManager (singleton)";
    static constexpr const char* kSettingsName = "SoundManagerSettings";
    static constexpr std::size_t kMaxDuplicates = 9;
    static constexpr std::size_t kMaxSounds = 17;

    // The single service, created on first use; none (with a warning) once it was destroyed.
    static SoundManager* Instance();
    // False once the service was destroyed.
    static bool IsValid();

    // Effect `name` from "Sounds/Sounds/": pausable, or (UI) playing on through a pause.
    static SoundPtr PlaySound(const std::string& name);
    static SoundPtr PlaySoundUI(const std::string& name);
    // The same, loading a clip that is not preloaded from `bundle` by its plain name.
    static SoundPtr PlaySound(const std::string& name, const engine::AudioBundle& bundle);
    static SoundPtr PlaySoundUI(const std::string& name, const engine::AudioBundle& bundle);
    // A given clip; none when the clip is none.
    static SoundPtr PlaySound(std::shared_ptr<engine::AudioClip> clip);
    static SoundPtr PlaySoundUI(std::shared_ptr<engine::AudioClip> clip);
    // Plays effect `name` once `delay` seconds have passed (game time when pausable, else real).
    static void PlaySoundWithDelay(const std::string& name, float delay, bool pausable);

    static void LoadSound(const std::string& name);
    static void UnloadSound(const std::string& name, bool force);

    // Track `name` from "Sounds/Music/", fading in; the current one fades out.
    static void PlayMusic(const std::string& name);
    static void StopMusic();

    // Hold or release the listener by hand; only when automatic pausing is off.
    static void Pause();
    static void UnPause();
    static void StopAllPausableSounds();

    // Raised after either volume was set, so controls showing the volumes can follow.
    static inline engine::Event<> OnVolumeChanged;

    static float GetMusicVolume();
    static void SetMusicVolume(float volume);
    static float GetSoundVolume();
    static void SetSoundVolume(float volume);
    static bool GetMusicMuted();
    static void SetMusicMuted(bool muted);
    static bool GetSoundMuted();
    static void SetSoundMuted(bool muted);

    // Test isolation only: forgets the instance and the quitting flag, so the next use in a
    // fresh runtime sets the service up again.
    static void ResetForTests();

    // What the service holds, for inspection.
    const SoundManagerSettings& Settings() const { return *_settings; }
    const std::vector<SoundPtr>& Sounds() const { return _sounds; }
    const std::optional<SMMusic>& Music() const { return _music; }
    const std::vector<SMMusicFadingOut>& MusicFadingsOut() const { return _musicFadingsOut; }
    const std::string& CurrentMusicName() const { return _currentMusicName; }
    bool IfLoadingInProgress() const { return _loadingInProgress; }
    bool IfPreloaded(std::string_view name) const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class SMSound;

    SoundPtr PlayByName(const std::string& name, bool pausable, const engine::AudioBundle* bundle);
    SoundPtr PlayClip(std::shared_ptr<engine::AudioClip> clip, bool pausable);
    // A new effect source under the service's node, set up from the settings.
    engine::AudioSource* MakeEffectSource(const std::string& name, bool pausable);
    engine::Routine LoadingRoutine(SoundPtr sound, std::string name,
                                   std::optional<engine::AudioBundle> bundle);
    engine::Routine DelayedRoutine(std::string name, float delay, bool pausable);

    void Preload(const std::string& name);
    void Unload(const std::string& name, bool force);
    void StartMusic(const std::string& name);
    void FadeOutMusic();
    void PauseListener(bool paused);
    void StopPausable();
    // Stops any sound of this service, valid or not.
    void StopSound(SMSound& sound);

    void ApplySoundVolume();
    void ApplyMusicVolume();
    void ApplySoundMuted();
    void ApplyMusicMuted();
    float EffectVolume(float selfVolume) const;

    void RemoveOneFinishedSound();
    bool IfFinished(const SMSound& sound) const;
    void StepFadingsOut(float dt);
    void StepFadeIn(float dt);

    std::shared_ptr<SoundManagerSettings> _settings;
    std::vector<SoundPtr> _sounds;
    std::unordered_map<std::string, PreloadedClip> _preloadedClips;
    std::optional<SMMusic> _music;
    std::string _currentMusicName;
    std::vector<SMMusicFadingOut> _musicFadingsOut;
    bool _loadingInProgress = false;
    bool setUp_ = false; // this component is the service (a duplicate is not)

    static inline engine::Handle<SoundManager> _instance;
    static inline bool _inited = false;
    static inline bool applicationIsQuitting = false;
};

} // namespace game

/*
 * Creates the sound and haptics components of the game scene and loads the clips ahead of use.
 * BuildSounds gives each component an object of its own under the root, and only ButtonSounds
 * needs wiring, to buttons looked up by name. PreloadSounds is separate and touches only the
 * settings it is given.
 */
#include "game/scene/SoundsBuild.h"

#include "engine/audio/AudioClips.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/BridgeSounds.h"
#include "game/presentation/ButtonSounds.h"
#include "game/presentation/CaptureHaptics.h"
#include "game/presentation/CaptureSounds.h"
#include "game/presentation/CrownSounds.h"
#include "game/presentation/FightSounds.h"
#include "game/presentation/SoundCue.h"
#include "game/presentation/StepSounds.h"
#include "game/scene/SceneBuild.h"
#include "game/sound/SoundManagerSettings.h"

#include <string>

namespace game::scene {

namespace {

// Play, the way to the kingdom and back, and the sound switch's two faces. The restart controls
// keep their own tap.
constexpr const char* kTappingButtons[] = {"StartButton", "KingdomButton", "BackToMenuButton",
                                           "MusicOn", "MusicOff"};

} // namespace

void BuildSounds(engine::Scene& scene, engine::Transform* root) {
    Build<BridgeSounds>(scene, "BridgeSounds", root);
    Build<StepSounds>(scene, "StepSounds", root);
    Build<CaptureSounds>(scene, "CaptureSounds", root);
    Build<FightSounds>(scene, "FightSounds", root);
    Build<CrownSounds>(scene, "CrownSounds", root);
    Build<ButtonSounds>(scene, "ButtonSounds", root, [&](ButtonSounds& sounds) {
        // A name that is not in the scene, or whose object has no Button, is skipped without a
        // message, so renaming a button elsewhere silently drops its tap sound.
        for (const char* name : kTappingButtons)
            if (engine::SceneObject* object = scene.Find(name))
                if (auto* button = object->GetComponent<engine::Button>())
                    sounds._buttons.emplace_back(button);
    });
    Build<CaptureHaptics>(scene, "CaptureHaptics", root);
}

// Clips are appended to the list, so a second call on the same settings would add them again. One
// that fails to load is left out, and the rest still load.
void PreloadSounds(SoundManagerSettings& settings) {
    const std::string folder = "Sounds/Sounds/";
    auto preload = [&](const std::string& name) {
        if (auto clip = engine::AudioClips::Load(folder + name))
            settings.PreloadedLoadedClips.push_back(std::move(clip));
    };
    // Stretch clips are numbered from 1 up to and including kStretchSteps, with the number added
    // straight after the cue's name.
    for (int step = 1; step <= cues::kStretchSteps; ++step)
        preload(cues::kBridgeStretch + std::to_string(step));
    // A new cue must be added here by hand to be preloaded.
    for (const char* name :
         {cues::kBridgeConnect, cues::kBridgeDrop, cues::kStep, cues::kCaptureNeutral,
          cues::kCaptureMult, cues::kCaptureCastle, cues::kHit, cues::kKick, cues::kCrownPickup,
          cues::kCrownConvert, cues::kKingdomPart, cues::kButton})
        preload(name);
}

} // namespace game::scene

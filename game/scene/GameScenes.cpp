#include "game/scene/GameScenes.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/MixerGroup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/bridge/BridgeConnector.h"
#include "game/core/AnalyticsInit.h"
#include "game/core/FloatCulture.h"
#include "game/core/GameController.h"
#include "game/core/ReloadHotKey.h"
#include "game/core/Stage.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelLoader.h"
#include "game/level/LoadProcess.h"
#include "game/level/PinPoint.h"
#include "game/meta/Menu.h"
#include "game/meta/MenuPinController.h"
#include "game/presentation/LabelLayout.h"
#include "game/presentation/LevelFraming.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/CrownMomentsBuild.h"
#include "game/scene/EditorScene.h"
#include "game/scene/FeedbackBuild.h"
#include "game/scene/GameTuning.h"
#include "game/scene/GuideBuild.h"
#include "game/scene/HeroBuild.h"
#include "game/scene/KingdomBuild.h"
#include "game/scene/MenuInterfaceBuild.h"
#include "game/scene/MomentsBuild.h"
#include "game/scene/Palette.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SaveNoticeBuild.h"
#include "game/scene/SceneBuild.h"
#include "game/scene/SceneryBuild.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/SoundsBuild.h"
#include "game/scene/WorldBuild.h"
#include "game/sound/SoundManagerComponent.h"
#include "game/sound/SoundManagerSettings.h"

namespace game {

namespace {

void BuildFlow(engine::Scene& scene, engine::Transform* root, LoadProcess* levels) {
    scene::Build<FloatCulture>(scene, "FloatCulture", root);
    scene::Build<AnalyticsInit>(scene, "Analytics", root);

    // The play camera's placement relative to the pin it frames.
    engine::SceneObject* target = scene.CreateObject("StageCameraTarget", root);
    engine::SceneObject* camera = scene.CreateObject("StageCamera", root);
    const engine::Quat rotation = LevelCamera::Rotation();
    camera->GetTransform().SetPositionAndRotation(
        target->GetTransform().Position() + scene::StageCameraOffset(), rotation);

    scene::Build<Stage>(scene, "Stage", root, [&](Stage& stage) {
        stage._stageCamera = &camera->GetTransform();
        stage._stageCameraTarget = &target->GetTransform();
        stage._loadProcess = levels;
    });
    scene::Build<GameController>(scene, "GameController", root);
    scene::Build<ReloadHotKey>(scene, "ReloadHotKey", root);

    // The capture flow and the attack resolution, after the stage: the stage judges every
    // outcome before the hero steps onto the pin.
    scene::BuildCapture(scene, root);
}

// The level container and the pin template of every kind, and the transition that brings each
// level in beside the hero.
LoadProcess* BuildLevels(engine::Scene& scene, engine::Transform* root, engine::Transform* pins) {
    LevelLoader* loader =
        scene::Build<LevelLoader>(scene, "LevelLoader", root, [&](LevelLoader& l) {
            l._containter = pins;
            l._pinPrefabs = scene::PinMaps();
        });
    return scene::Build<LoadProcess>(scene, "LoadProcess", root, [&](LoadProcess& process) {
        process._connector = BridgeConnector::Instance.Get();
        process._loader = loader;
        process._levelShift = scene::tuning::kLevelShift;
        process._createBridgeTime = scene::tuning::kLevelBridgeTime;
    });
}

// The menu pin the game starts on, under the node every later menu pin moves to, and the
// menu view framed on it.
void BuildMenuWorld(engine::Scene& scene, engine::Transform* root) {
    engine::SceneObject* world = scene.CreateObject("MenuWorld", root);
    engine::SceneObject* pinObject =
        scene::PinTemplate(PinType::Neutral)
            ->Instantiate({0, 0, 0}, engine::Quat::Identity(), &world->GetTransform());
    pinObject->SetName("MenuPin");
    PinPoint* pin = pinObject->GetComponent<PinPoint>();
    scene::Build<MenuPinController>(scene, "MenuPinController", root,
                                    [&](MenuPinController& menu) { menu._menuPin = pin; });

    engine::SceneObject* target = scene.CreateObject("MenuCameraTarget", root);
    engine::SceneObject* view = scene.CreateObject("MenuCamera", root);
    const engine::Vec3 offset = scene::tuning::kMenuCameraOffset;
    view->GetTransform().SetPositionAndRotation(
        offset, engine::Quat::Euler(scene::tuning::kMenuCameraPitch, 0, 0));
    scene::Build<Menu>(scene, "Menu", root, [&](Menu& menu) {
        menu._cameraAlignPoint = &view->GetTransform();
        menu._cameraTargetPoint = &target->GetTransform();
    });
}

// The level's view fitted to the screen, and its numbers kept apart.
void BuildFraming(engine::Scene& scene, engine::Transform* root, LevelLoader* loader) {
    scene::Build<LevelFraming>(scene, "LevelFraming", root,
                               [&](LevelFraming& framing) { framing._loader = loader; });
    scene::Build<LabelLayout>(scene, "LabelLayout", root, [&](LabelLayout& layout) {
        layout._loader = loader;
        layout._stalkMaterial = scene::Palette::LabelStalk();
    });
}

void BuildGame(engine::Scene& scene) {
    engine::Transform* root = &scene.CreateObject("Game")->GetTransform();
    const scene::World world = scene::BuildWorld(scene, root);
    LoadProcess* levels = BuildLevels(scene, root, world.pins);
    BuildMenuWorld(scene, root);
    scene::BuildKingdom(scene, root);
    BuildFlow(scene, root, levels);
    scene::BuildMenuInterface(scene, root);
    scene::BuildGuide(scene, root);
    scene::BuildMoments(scene, root);
    scene::BuildSounds(scene, root);
    scene::BuildFeedback(scene, root);
    scene::BuildCrownMoments(scene, root);
    BuildFraming(scene, root, levels->_loader.Get());
    scene::BuildScenery(scene, root, levels->_loader.Get());
    scene::BuildSaveNotice(scene, root);
    // The sound service creates itself on first use and outlives reloads; this binding starts
    // the music.
    scene::Build<SoundManagerComponent>(
        scene, "SoundBinding", root, [](SoundManagerComponent& sound) { sound._music = "Theme"; });
    // The console survives reloads; it is built with the first scene only.
    scene::BuildConsole(scene);
}

// The sound service's asset: music a little under the effects, each on its own output, and the
// tap preloaded so the first press sounds at once.
void RegisterSoundSettings() {
    auto settings = std::make_shared<SoundManagerSettings>();
    settings->MusicVolumeCorrection = 0.6f;
    settings->MusicAudioMixerGroup = engine::MixerGroup::Make("Music");
    settings->SoundAudioMixerGroup = engine::MixerGroup::Make("Sounds");
    if (auto tap = engine::AudioClips::Load("Sounds/Sounds/Tap"))
        settings->PreloadedLoadedClips.push_back(std::move(tap));
    // The level's end sounds with its moment, not a load later.
    for (const char* name : {"Sounds/Sounds/LevelWin", "Sounds/Sounds/LevelLose"})
        if (auto clip = engine::AudioClips::Load(name))
            settings->PreloadedLoadedClips.push_back(std::move(clip));
    scene::PreloadSounds(*settings);
    engine::Resources::RegisterSettings<SoundManagerSettings>("SoundManagerSettings",
                                                              std::move(settings));
}

} // namespace

void RegisterGameScenes() {
    RegisterSoundSettings();
    scene::NameLayers();
    scene::RegisterScreenTemplates();
    engine::SceneRegistry::Register("Game", BuildGame);
    scene::RegisterEditorScene();
}

} // namespace game

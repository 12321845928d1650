#include "game/scene/GameScenes.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/MixerGroup.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/CameraController.h"
#include "game/bridge/PinPointsTracer.h"
#include "game/bridge/SwipeController.h"
#include "game/capture/Common.h"
#include "game/capture/PointsInteraction.h"
#include "game/capture/ScoresIncome.h"
#include "game/core/AnalyticsInit.h"
#include "game/core/ButtonSoftRestart.h"
#include "game/core/FloatCulture.h"
#include "game/core/GameController.h"
#include "game/core/LevelName.h"
#include "game/core/ReloadHotKey.h"
#include "game/core/Stage.h"
#include "game/core/StartGameButton.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/Colors.h"
#include "game/level/LevelCamera.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/Figure.h"
#include "game/scene/HeroBuild.h"
#include "game/scene/InterfaceBuild.h"
#include "game/scene/Palette.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SceneBuild.h"
#include "game/scene/ScorePopupTemplate.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/WireTemplate.h"
#include "game/sound/SoundManagerComponent.h"
#include "game/sound/SoundManagerSettings.h"

namespace game {

namespace {

// How far the play camera stands from the pin it frames, along its view.
constexpr float kStageCameraDistance = 12.0f;
// The trace plane: the top of the pins, where bridges leave their rims.
constexpr float kTraceHeight = 0.3f;
// How far from a pin's centre, on the ground, a touch still counts as on the pin.
constexpr float kConnectRadius = 1.2f;

engine::Vec3 StageCameraOffset() {
    return -(LevelCamera::Rotation() * engine::Vec3::Forward()) * kStageCameraDistance;
}

void BuildWorld(engine::Scene& scene, engine::Transform* root) {
    // The main camera, first, so everything that looks for it finds it.
    engine::SceneObject* camera = scene.CreateObject("Main Camera", root);
    camera->GetTransform().SetPositionAndRotation(StageCameraOffset(), LevelCamera::Rotation());
    engine::Camera* view = camera->AddComponent<engine::Camera>();
    view->fieldOfView = LevelCamera::VerticalFovDegrees;
    view->nearClip = LevelCamera::NearClip;
    camera->AddComponent<CameraController>();

    engine::SceneObject* ground = scene.CreateObject("Ground", root);
    ground->GetTransform().SetLocalPosition({0, -0.05f, 0});
    ground->GetTransform().SetLocalScale({200, 0.1f, 200});
    auto* groundMesh = ground->AddComponent<engine::MeshRenderer>();
    groundMesh->shape = engine::PrimitiveShape::Cube;
    groundMesh->SetMaterial(scene::Palette::Ground());

    scene::Build<Colors>(scene, "Colors", root, [](Colors& colors) {
        colors._colors = {{PinOwnerType::Foreign, scene::Palette::PinForeign()},
                          {PinOwnerType::Hero, scene::Palette::PinHero()},
                          {PinOwnerType::HeroCurrent, scene::Palette::PinHeroCurrent()}};
    });

    engine::SceneObject* pins = scene.CreateObject("Pins", root);
    engine::SceneObject* bridges = scene.CreateObject("Bridges", root);
    engine::SceneObject* respPoint = scene.CreateObject("WireRespPoint", &bridges->GetTransform());
    respPoint->GetTransform().SetLocalPosition({0, kTraceHeight, 0});
    PinPointsTracer* tracer = scene::Build<PinPointsTracer>(
        scene, "PinPointsTracer", &bridges->GetTransform(),
        [](PinPointsTracer& t) { t._mask = 1u << scene::kPinsLayer; });
    scene::Build<BridgeConnector>(scene, "BridgeConnector", &bridges->GetTransform(),
                                  [&](BridgeConnector& connector) {
                                      connector._pinsContainer = &pins->GetTransform();
                                      connector._wirePrefab = scene::WireTemplate();
                                      connector._wireRespPoint = &respPoint->GetTransform();
                                      connector._tracer = tracer;
                                      connector._connectRadius = kConnectRadius;
                                      connector._bridgeHeightDelta = 0.05f;
                                  });
    scene::Build<SwipeController>(scene, "SwipeController", root);

    // The hero stands on the trace plane, where bridges leave and reach the pins.
    HeroController* hero = scene::BuildHero(scene, root);
    hero->Hero()->GetTransform().SetLocalPosition({0, kTraceHeight, 0});
}

void BuildFlow(engine::Scene& scene, engine::Transform* root) {
    scene::Build<FloatCulture>(scene, "FloatCulture", root);
    scene::Build<AnalyticsInit>(scene, "Analytics", root);

    // The play camera's placement relative to the pin it frames.
    engine::SceneObject* target = scene.CreateObject("StageCameraTarget", root);
    engine::SceneObject* camera = scene.CreateObject("StageCamera", root);
    const engine::Quat rotation = LevelCamera::Rotation();
    camera->GetTransform().SetPositionAndRotation(
        target->GetTransform().Position() + StageCameraOffset(), rotation);

    scene::Build<Stage>(scene, "Stage", root, [&](Stage& stage) {
        stage._stageCamera = &camera->GetTransform();
        stage._stageCameraTarget = &target->GetTransform();
    });
    scene::Build<GameController>(scene, "GameController", root);
    scene::Build<ReloadHotKey>(scene, "ReloadHotKey", root);

    // The capture flow and the attack resolution, after the stage: the stage judges every
    // outcome before the hero steps onto the pin.
    BridgeConnector* connector = scene.FindComponent<BridgeConnector>();
    scene::Build<Common>(scene, "Common", root,
                         [&](Common& common) { common._bridgeConnector = connector; });
    scene::Build<PointsInteraction>(scene, "PointsInteraction", root);
}

const scene::ButtonLook kButtonLook{{0.16f, 0.45f, 0.86f, 0.92f}, 56};

engine::Button* TextButton(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                           engine::Vec2 offset, engine::Vec2 size, const char* caption) {
    engine::SceneObject* object =
        scene::Element(parent, name, anchor, scene::kCentre, offset, size);
    return scene::AddCaptionedButton(*object, kButtonLook, caption).button;
}

void BuildInterface(engine::Scene& scene, engine::Transform* root) {
    engine::SceneObject* canvas = scene.CreateObject("Canvas", root);
    canvas->AddComponent<engine::Canvas>();
    engine::Transform& frame = canvas->GetTransform();

    engine::Text* text = scene::AddText(
        *scene::Element(frame, "LevelCaption", {0.5f, 1.0f}, scene::kCentre, {0, -140}, {800, 90}),
        "", 64);
    scene::Build<LevelName>(scene, "LevelName", &frame,
                            [&](LevelName& name) { name._text = text; });

    engine::Button* start =
        TextButton(frame, "StartButton", {0.5f, 0.0f}, {0, 260}, {560, 150}, "Play");
    scene::Build<StartGameButton>(scene, "StartGameButton", &frame,
                                  [&](StartGameButton& b) { b._button = start; });

    engine::Button* restart =
        TextButton(frame, "RestartButton", {1.0f, 1.0f}, {-110, -140}, {150, 150}, "R");
    restart->Owner().AddComponent<ButtonSoftRestart>();

    // Score pop-ups rise in the upper middle of the screen, under the caption.
    scene::Build<ScoresIncome>(scene, "ScoresIncome", &frame, [](ScoresIncome& effect) {
        auto* area = effect.Owner().AddComponent<engine::UiRect>();
        area->SetAnchors({0.5f, 0.7f}, {0.5f, 0.7f});
        area->size = {600, 300};
        effect._prefab = scene::ScorePopupTemplate();
        effect._animTime = 0.35f;
        effect._animScale = 0.08f;
    });
}

void BuildGame(engine::Scene& scene) {
    engine::Transform* root = &scene.CreateObject("Game")->GetTransform();
    BuildWorld(scene, root);
    BuildFlow(scene, root);
    BuildInterface(scene, root);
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
    engine::Resources::RegisterSettings<SoundManagerSettings>("SoundManagerSettings",
                                                              std::move(settings));
}

} // namespace

void RegisterGameScenes() {
    RegisterSoundSettings();
    engine::Layers::SetName(scene::kPinsLayer, scene::kPinsLayerName);
    engine::Layers::SetName(scene::kRagdollLayer, scene::kRagdollLayerName);
    scene::RegisterScreenTemplates();
    engine::SceneRegistry::Register("Game", BuildGame);
}

} // namespace game

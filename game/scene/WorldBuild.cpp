#include "game/scene/WorldBuild.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/CameraController.h"
#include "game/bridge/CameraFollower.h"
#include "game/bridge/PinPointsTracer.h"
#include "game/bridge/SwipeController.h"
#include "game/capture/Common.h"
#include "game/capture/PointsInteraction.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/Colors.h"
#include "game/level/LevelCamera.h"
#include "game/scene/Figure.h"
#include "game/scene/HeroBuild.h"
#include "game/scene/Palette.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SceneBuild.h"
#include "game/scene/WireTemplate.h"

namespace game::scene {

// The rotated forward vector is the way the camera looks. Negated and stretched to 12, it leads
// from the pin back to the camera, so the pin sits in the middle of the view.
engine::Vec3 StageCameraOffset() {
    return -(LevelCamera::Rotation() * engine::Vec3::Forward()) * kStageCameraDistance;
}

void NameLayers() {
    engine::Layers::SetName(kPinsLayer, kPinsLayerName);
    engine::Layers::SetName(kRagdollLayer, kRagdollLayerName);
}

World BuildWorld(engine::Scene& scene, engine::Transform* root) {
    // The main camera, first, so everything that looks for it finds it.
    engine::SceneObject* camera = scene.CreateObject("Main Camera", root);
    camera->GetTransform().SetPositionAndRotation(StageCameraOffset(), LevelCamera::Rotation());
    engine::Camera* view = camera->AddComponent<engine::Camera>();
    view->fieldOfView = LevelCamera::VerticalFovDegrees;
    // Levels are framed for this aspect; narrower phones see as much across.
    view->minAspect = LevelCamera::Aspect;
    view->nearClip = LevelCamera::NearClip;
    camera->AddComponent<CameraController>();

    // The light and the ground the shadows fall on (its top is at height 0).
    auto* look = scene.CreateObject("Look", root)->AddComponent<engine::RenderSettings>();
    look->groundHeight = 0;
    // Meadow patches, so the ground reads as land and its motion as travel.
    look->groundPatchStrength = 1;

    engine::SceneObject* ground = scene.CreateObject("Ground", root);
    // Wide enough that a wide-angle view of a level meets the fog, not the ground's edge; a
    // disc whose fine rings lie under the camera, where its patches are seen close.
    ground->GetTransform().SetLocalScale({1000, 1, 1000});
    auto* groundMesh = ground->AddComponent<engine::MeshRenderer>();
    groundMesh->shape = engine::PrimitiveShape::Disc;
    groundMesh->SetMaterial(Palette::Ground());
    // Levels are built further on each time; the ground goes along under the camera.
    ground->SetActive(false);
    ground->AddComponent<CameraFollower>()->_followY = false;
    ground->SetActive(true);

    Build<Colors>(scene, "Colors", root, [](Colors& colors) {
        colors._colors = {{PinOwnerType::Foreign, Palette::PinForeign()},
                          {PinOwnerType::Hero, Palette::PinHero()},
                          {PinOwnerType::HeroCurrent, Palette::PinHeroCurrent()}};
    });

    engine::SceneObject* pins = scene.CreateObject("Pins", root);
    engine::SceneObject* bridges = scene.CreateObject("Bridges", root);
    engine::SceneObject* respPoint = scene.CreateObject("WireRespPoint", &bridges->GetTransform());
    respPoint->GetTransform().SetLocalPosition({0, kTraceHeight, 0});
    PinPointsTracer* tracer =
        Build<PinPointsTracer>(scene, "PinPointsTracer", &bridges->GetTransform(),
                               [](PinPointsTracer& t) { t._mask = 1u << kPinsLayer; });
    BridgeConnector* connector = Build<BridgeConnector>(
        scene, "BridgeConnector", &bridges->GetTransform(), [&](BridgeConnector& c) {
            c._pinsContainer = &pins->GetTransform();
            c._wirePrefab = WireTemplate();
            c._wireRespPoint = &respPoint->GetTransform();
            c._tracer = tracer;
            c._connectRadius = kConnectRadius;
            c._bridgeHeightDelta = 0.05f;
        });
    Build<SwipeController>(scene, "SwipeController", root);

    // The hero stands on the trace plane, where bridges leave and reach the pins.
    HeroController* hero = BuildHero(scene, root);
    hero->Hero()->GetTransform().SetLocalPosition({0, kTraceHeight, 0});
    return {&pins->GetTransform(), connector, hero};
}

void BuildCapture(engine::Scene& scene, engine::Transform* root) {
    // Searched for rather than passed in, so the connector has to be in the scene by now.
    BridgeConnector* connector = scene.FindComponent<BridgeConnector>();
    Build<Common>(scene, "Common", root,
                  [&](Common& common) { common._bridgeConnector = connector; });
    Build<PointsInteraction>(scene, "PointsInteraction", root);
}

} // namespace game::scene

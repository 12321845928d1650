#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/AnalyticsInit.h"
#include "game/core/FloatCulture.h"
#include "game/core/GameController.h"
#include "game/core/LevelName.h"
#include "game/core/ReloadHotKey.h"
#include "game/core/Stage.h"
#include "game/level/LevelCamera.h"
#include "game/scene/SceneBuild.h"

namespace game {

namespace {

// How far the play camera stands from the pin it frames, along its view.
constexpr float kStageCameraDistance = 12.0f;

void BuildFlow(engine::Scene& scene, engine::Transform* root) {
    scene::Build<FloatCulture>(scene, "FloatCulture", root);
    scene::Build<AnalyticsInit>(scene, "Analytics", root);

    // The play camera's placement relative to the pin it frames.
    engine::SceneObject* target = scene.CreateObject("StageCameraTarget", root);
    engine::SceneObject* camera = scene.CreateObject("StageCamera", root);
    const engine::Quat rotation = LevelCamera::Rotation();
    camera->GetTransform().SetPositionAndRotation(target->GetTransform().Position() -
                                                      rotation * engine::Vec3::Forward() *
                                                          kStageCameraDistance,
                                                  rotation);

    scene::Build<Stage>(scene, "Stage", root, [&](Stage& stage) {
        stage._stageCamera = &camera->GetTransform();
        stage._stageCameraTarget = &target->GetTransform();
    });
    scene::Build<GameController>(scene, "GameController", root);
    scene::Build<ReloadHotKey>(scene, "ReloadHotKey", root);
}

void BuildInterface(engine::Scene& scene, engine::Transform* root) {
    engine::SceneObject* canvas = scene.CreateObject("Canvas", root);
    engine::SceneObject* caption = scene.CreateObject("LevelCaption", &canvas->GetTransform());
    engine::Text* text = caption->AddComponent<engine::Text>();
    scene::Build<LevelName>(scene, "LevelName", &canvas->GetTransform(),
                            [&](LevelName& name) { name._text = text; });
}

void BuildGame(engine::Scene& scene) {
    engine::Transform* root = &scene.CreateObject("Game")->GetTransform();
    BuildFlow(scene, root);
    BuildInterface(scene, root);
}

} // namespace

void RegisterGameScenes() {
    engine::SceneRegistry::Register("Game", BuildGame);
}

} // namespace game

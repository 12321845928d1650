#include "game/scene/EditorScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/Layers.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/core/FloatCulture.h"
#include "game/editor/EditorKeys.h"
#include "game/editor/RedactorManager.h"
#include "game/editor/StageRedactor.h"
#include "game/level/LevelCamera.h"
#include "game/level/PinPoint.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/Figure.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SceneBuild.h"
#include "game/scene/WorldBuild.h"

#include <array>
#include <string>
#include <vector>

namespace game::scene {

namespace {

struct SamplePin {
    PinType type;
    engine::Vec3 at;
    int points;
    bool crown;
};

// A small level to start from: the entry pin under the hero, then neutral, enemy, x2 and
// enemy-add pins ahead. One winning order: the 5, the x2, the weak guard, the castle, the last
// guard.
const std::array kSampleLevel{
    SamplePin{PinType::Neutral, {0, 0, 0}, 10, false},
    SamplePin{PinType::Neutral, {-2, 0, 3.5f}, 5, false},
    SamplePin{PinType::Enemy, {2, 0, 4}, 8, true},
    SamplePin{PinType::MultX2, {-1.5f, 0, 7}, 0, false},
    SamplePin{PinType::EnemyAdd, {1.5f, 0, 9}, 6, false},
    SamplePin{PinType::Enemy, {0, 0, 12}, 20, true},
};

constexpr std::array kKinds{PinType::Neutral, PinType::Enemy, PinType::MultX2, PinType::MultX3,
                            PinType::EnemyAdd};

void BuildEditor(engine::Scene& scene) {
    engine::Transform* root = &scene.CreateObject("Editor")->GetTransform();
    Build<FloatCulture>(scene, "FloatCulture", root);
    const World world = BuildWorld(scene, root);
    BuildCapture(scene, root);

    std::vector<engine::Vec3> placed;
    for (const SamplePin& sample : kSampleLevel) {
        engine::SceneObject* copy =
            PinTemplate(sample.type)->Instantiate(sample.at, engine::Quat::Identity(), world.pins);
        if (PinPoint* pin = copy ? copy->GetComponent<PinPoint>() : nullptr) {
            pin->SetStartPoints(sample.points);
            pin->SetCrown(sample.crown);
        }
        placed.push_back(sample.at);
    }
    // Framed as the game frames a level, so a saved level keeps this view.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const engine::Vec3 entry = kSampleLevel.front().at;
        camera->GetTransform().SetPositionAndRotation(entry + LevelCamera::FitShift(placed, entry),
                                                      LevelCamera::Rotation());
    }

    RedactorManager* redactor =
        Build<RedactorManager>(scene, "RedactorManager", root, [&](RedactorManager& tool) {
            tool._stageName = "Custom";
            tool._container = world.pins;
            for (PinType kind : kKinds)
                tool._pinPrefabs.push_back({kind, PinTemplate(kind)});
        });
    StageRedactor* player = Build<StageRedactor>(scene, "StageRedactor", root);
    Build<EditorKeys>(scene, "EditorKeys", root, [&](EditorKeys& keys) {
        keys._redactor = redactor;
        keys._player = player;
    });
    BuildConsole(scene);
}

} // namespace

void RegisterEditorScene() {
    engine::Layers::SetName(kPinsLayer, kPinsLayerName);
    engine::Layers::SetName(kRagdollLayer, kRagdollLayerName);
    engine::SceneRegistry::Register(std::string(RedactorManager::EditorSceneName), BuildEditor);
}

} // namespace game::scene

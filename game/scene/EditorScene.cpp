#include "game/scene/EditorScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/runtime/SceneRegistry.h"
#include "game/core/FloatCulture.h"
#include "game/core/ReloadHotKey.h"
#include "game/editor/EditorKeys.h"
#include "game/editor/RedactorManager.h"
#include "game/editor/StageRedactor.h"
#include "game/level/LevelCamera.h"
#include "game/level/PinPoint.h"
#include "game/presentation/LevelFraming.h"
#include "game/scene/ConsoleBuild.h"
#include "game/scene/Figure.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SceneBuild.h"
#include "game/scene/SoundsBuild.h"
#include "game/scene/WorldBuild.h"

#include <array>
#include <string>
#include <vector>

namespace game::scene {

namespace {

using Pin = LevelModel::PinModel;

// A small level to start from: the entry pin under the hero, then neutral, enemy, x2 and
// enemy-add pins ahead. One winning order: the 5, the x2, the weak guard, the castle, the last
// guard.
const std::array kSampleLevel{
    Pin{{0, 0, 0}, PinType::Neutral, 10, false},    Pin{{-2, 0, 3.5f}, PinType::Neutral, 5, false},
    Pin{{2, 0, 4}, PinType::Enemy, 8, true},        Pin{{-1.5f, 0, 7}, PinType::MultX2, 0, false},
    Pin{{1.5f, 0, 9}, PinType::EnemyAdd, 6, false}, Pin{{0, 0, 12}, PinType::Enemy, 20, true},
};

void BuildEditor(engine::Scene& scene) {
    engine::Transform* root = &scene.CreateObject("Editor")->GetTransform();
    Build<FloatCulture>(scene, "FloatCulture", root);
    // R starts the scene afresh here as in the game.
    Build<ReloadHotKey>(scene, "ReloadHotKey", root);
    const World world = BuildWorld(scene, root);
    BuildCapture(scene, root);

    const std::vector<LevelLoader::PinMap> maps = PinMaps();
    std::vector<engine::Vec3> placed;
    PinList pins;
    for (const Pin& sample : kSampleLevel) {
        pins.emplace_back(LevelLoader::CreatePin(maps, sample, world.pins));
        placed.push_back(sample.P);
    }
    // Framed as the game frames a level, so a saved level keeps this view: the camera where
    // the level's shift puts it, the lens fitted to the screen.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const engine::Vec3 entry = kSampleLevel.front().P;
        const engine::Vec3 at = entry + LevelCamera::FitShift(placed, entry);
        camera->GetTransform().SetPositionAndRotation(at, LevelCamera::Rotation());
        LevelFraming::Apply(*camera, LevelFraming::FitFor(*camera, at, pins, pins.front().Get(),
                                                          LensFit::Limits{}));
    }

    RedactorManager* redactor =
        Build<RedactorManager>(scene, "RedactorManager", root, [&](RedactorManager& tool) {
            tool._stageName = "Custom";
            tool._container = world.pins;
            tool._pinPrefabs = maps;
        });
    StageRedactor* player = Build<StageRedactor>(scene, "StageRedactor", root);
    Build<EditorKeys>(scene, "EditorKeys", root, [&](EditorKeys& keys) {
        keys._redactor = redactor;
        keys._player = player;
    });
    // A level played here sounds as in the game.
    BuildSounds(scene, root);
    BuildConsole(scene);
}

} // namespace

void RegisterEditorScene() {
    NameLayers();
    engine::SceneRegistry::Register(std::string(RedactorManager::EditorSceneName), BuildEditor);
}

} // namespace game::scene

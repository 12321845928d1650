/*
 * Creates the capture and fight feedback objects as siblings under one root; of these, only the
 * burst is given something here, the spark emitter it works with.
 */
#include "game/scene/FeedbackBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/presentation/CameraNudge.h"
#include "game/presentation/CaptureBurst.h"
#include "game/presentation/CapturePop.h"
#include "game/presentation/DroppedBridge.h"
#include "game/presentation/ScoreSwell.h"
#include "game/scene/SceneBuild.h"

namespace game::scene {

namespace {

// The sparks' own sequence: they never draw from the one a run replays from.
constexpr std::uint64_t kSparksSeed = 0x5eed5;

engine::ParticleEmitter* AddSparks(engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* node = scene.CreateObject("CaptureSparks", parent);
    // Inactive while the emitter is added and filled in, so the node first goes active with all
    // its settings in place, the seed included.
    node->SetActive(false);
    auto* sparks = node->AddComponent<engine::ParticleEmitter>();
    sparks->maxParticles = 128;
    // At speed 4.5 a spark covers about 0.6 * 4.5 = 2.7 units in its life, gravity aside.
    sparks->lifetime = 0.6f;
    sparks->speed = 4.5f;
    sparks->spreadDegrees = 55.0f;
    sparks->size = 0.17f;
    sparks->gravity = 6.0f;
    sparks->ownRandomSeed = kSparksSeed;
    node->SetActive(true);
    return sparks;
}

} // namespace

void BuildFeedback(engine::Scene& scene, engine::Transform* root) {
    Build<CapturePop>(scene, "CapturePop", root);
    // Made before the burst, whose setup below stores this pointer.
    engine::ParticleEmitter* sparks = AddSparks(scene, root);
    Build<CaptureBurst>(scene, "CaptureBurst", root,
                        [&](CaptureBurst& burst) { burst._sparks = sparks; });
    Build<ScoreSwell>(scene, "ScoreSwell", root);
    Build<CameraNudge>(scene, "CameraNudge", root);
    Build<DroppedBridge>(scene, "DroppedBridge", root);
}

} // namespace game::scene

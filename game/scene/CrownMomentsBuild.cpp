#include "game/scene/CrownMomentsBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/capture/ScoresIncome.h"
#include "game/presentation/CrownFlight.h"
#include "game/presentation/KingdomPartBurst.h"
#include "game/presentation/ScorePopupLanes.h"
#include "game/scene/SceneBuild.h"

namespace game::scene {

namespace {

// Pale gold sparks thrown up and out of a part as it appears.
engine::ParticleEmitter* PartSparks(engine::Scene& scene, engine::Transform* parent) {
    engine::SceneObject* node = scene.CreateObject("KingdomPartSparks", parent);
    node->GetTransform().SetLocalRotation(engine::Quat::Euler(-90, 0, 0)); // forward points up
    // Off while it is set up: the emitter sizes its buffer and seeds itself when created.
    node->SetActive(false);
    auto* sparks = node->AddComponent<engine::ParticleEmitter>();
    sparks->maxParticles = 320;
    sparks->lifetime = 0.7f;
    sparks->speed = 3.2f;
    sparks->spreadDegrees = 75.0f;
    sparks->size = 0.11f;
    sparks->gravity = 5.0f;
    sparks->color = {1.0f, 0.93f, 0.62f, 1.0f};
    // A sequence of its own: sparks must not shift what the game draws next (a won level's seed).
    sparks->ownRandomSeed = 0x6b696e67;
    node->SetActive(true);
    return sparks;
}

} // namespace

void BuildCrownMoments(engine::Scene& scene, engine::Transform* parent) {
    Build<CrownFlight>(scene, "CrownFlight", parent);
    engine::ParticleEmitter* sparks = PartSparks(scene, parent);
    Build<KingdomPartBurst>(scene, "KingdomPartBurst", parent,
                            [&](KingdomPartBurst& burst) { burst._particles = sparks; });
    // Three lanes: a lane's next pop-up comes three conversions later, when its last is gone.
    Build<ScorePopupLanes>(scene, "ScorePopupLanes", parent, [&](ScorePopupLanes& lanes) {
        lanes._income = scene.FindComponent<ScoresIncome>();
        lanes._lanes = 3;
        lanes._laneSpacing = 300;
        // From just under the crowns' burst, rising a little: clear of the progress bar and Back.
        lanes._lift = -60;
        lanes._riseSpeed = 160;
    });
}

} // namespace game::scene

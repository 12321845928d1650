#include "game/capture/CastleViewController.h"

#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/capture/EnemyCastle.h"

namespace game {

namespace {
constexpr int kDebrisParticles = 30;
}

void CastleViewController::Kill(engine::Vec3 force) {
    if (EnemyCastle* castle = _castle.Get())
        castle->Kill();
    // The emitter throws its particles along its forward axis when they are emitted, so it is
    // turned first: emitted the other way round, the debris would fly the way it faced before.
    if (_particlesObject && force.SqrLength() > 0)
        _particlesObject->SetRotation(engine::Quat::LookRotation(force));
    if (_particles)
        _particles->Emit(kDebrisParticles);
}

} // namespace game

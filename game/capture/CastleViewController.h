#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace engine {
class ParticleEmitter;
class Transform;
} // namespace engine

namespace game {

class EnemyCastle;

// The castle on a pin and the debris it leaves when blown up.
class CastleViewController : public engine::Component {
public:
    engine::Handle<EnemyCastle> _castle;
    engine::Handle<engine::Transform> _particlesObject;
    engine::Handle<engine::ParticleEmitter> _particles;

    EnemyCastle* Castle() const { return _castle.Get(); }
    // The castle vanishes and a burst of debris flies along `force` (its direction only).
    void Kill(engine::Vec3 force);
};

} // namespace game

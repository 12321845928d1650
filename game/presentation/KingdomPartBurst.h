#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

#include <cstdint>

namespace engine {
class ParticleEmitter;
class SceneObject;
} // namespace engine

namespace game {

class KingdomVisualGroup;

// Marks each kingdom part that switches on in view with a burst of sparks at the part and the
// "KingdomPart" sound. Parts that appear in one frame (a big score step) make one sound and
// at most `_maxBurstsPerFrame` bursts; parts switched on out of view make neither.
class KingdomPartBurst : public engine::Component {
public:
    engine::Handle<engine::ParticleEmitter> _particles;
    int _particlesPerPart = 36;
    int _maxBurstsPerFrame = 6;

    // Where a part's burst starts: the middle of its meshes (its own place if it has none).
    static engine::Vec3 BurstPoint(const engine::SceneObject& part);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnPartShown(KingdomVisualGroup& group, engine::SceneObject& part);

    std::uint64_t frame_ = ~std::uint64_t{0};
    int burstsThisFrame_ = 0;
};

} // namespace game

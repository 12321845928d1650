#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/FreshCaptures.h"

#include <vector>

namespace engine {
class ParticleEmitter;
}

namespace game {

class PinPoint;

// Sparks fly up from a pin taken, in its new owner's colour (the palette's, whitened for a
// multiplier), as many and as fast as its kind says (CaptureLook). A castle's own debris is
// its burst: tinted with the hero's colour as the hero attacks it, its count as it was.
class CaptureBurst : public engine::Component {
public:
    // Designer values.
    engine::Handle<engine::ParticleEmitter> _sparks; // draws from a sequence of its own
    float _lift = 0.35f;       // height over the pin's base the sparks start from
    float _debrisTint = 0.55f; // share of the hero's colour in a castle's debris

    // Throws the sparks of `pin`'s kind in the colour of a pin the hero has just taken.
    void Burst(PinPoint& pin);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnAttackPoint(PinPoint* from, PinPoint* pin);
    void OnPointCaptured(PinPoint* pin, bool ifCaptured);
    void TintDebris(PinPoint& pin);

    FreshCaptures fresh_;
    std::vector<engine::Handle<engine::ParticleEmitter>> tinted_;
};

} // namespace game

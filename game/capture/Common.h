#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RopeChain;
}

namespace game {

class BridgeConnector;
class Hero;
class PinPoint;

// Ties a finished bridge to the fight at its far end: the departure pin joins the conquered
// set, the hero runs over the rope to the attack spot and the attack is announced; after a won
// attack the hero steps onto the pin. Every target of the hero lies on the trace plane. A hero
// without a body to run (no hero, Character or CharacterMove) attacks nothing.
class Common : public engine::Component {
public:
    engine::Handle<BridgeConnector> _bridgeConnector;

    // The hero of the hero controller, read anew on every use; none without one.
    game::Hero* _hero() const;

    void OnPointsConnected(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* rope);
    // Completes when the hero stands at pin2's attack spot; at once, with the fault logged, when
    // the hero has no body to run.
    engine::Task<> MoveCaracter(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* rope);
    void OnPointCaptured(PinPoint* point, bool ifCaptured);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    float TraceY() const;
    engine::Task<> CaptureRun(engine::Handle<PinPoint> pin1, engine::Handle<PinPoint> pin2,
                              engine::Handle<engine::RopeChain> rope);
    engine::Task<> StepOnto(engine::Handle<PinPoint> point);

    bool subscribed_ = false;
};

} // namespace game

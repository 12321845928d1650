#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RopeChain;
}

namespace game {

class PinPoint;
class Wire;

// What a bridge sounds like. While the player drags one, its rope creaks higher the longer it
// gets: a clip per step of its span, played as the span crosses into another step and again,
// now and then, while it keeps changing, and nothing while the finger rests. A laid bridge
// (drawn or grown by a transition) lands with a thunk; one let go on empty ground twangs.
class BridgeSounds : public engine::Component {
public:
    // Designer values.
    float _stepLength = 0.8f;  // world units of span per pitch step
    float _repeatTime = 0.15f; // least seconds (real time) between two creaks of one step
    float _minChange = 0.12f;  // world units the span must change by to creak again

    // The stretch clip (1 to cues::kStretchSteps) for a dragged bridge spanning `span`.
    int StepFor(float span) const;

protected:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void OnPointsConnected(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* chain);
    void OnBridgeDropped(Wire& wire);

    engine::Handle<Wire> dragged_;
    int step_ = 0;
    float playedSpan_ = 0; // the span at the last creak (or the press)
    float sincePlay_ = 0;  // real seconds since then
};

} // namespace game

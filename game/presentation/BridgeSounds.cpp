/*
 * Plays a bridge's sounds. Two events give the one-shot connect and drop cues, while a poll after
 * each frame watches the wire the connector is dragging and makes it creak. The poll keeps the
 * step, span and time of the last creak and measures change against them. The press only fills in
 * that state, so a creak needs some movement after it.
 */
#include "game/presentation/BridgeSounds.h"

#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "game/bridge/BridgeConnector.h"
#include "game/bridge/Wire.h"
#include "game/core/EventsManager.h"
#include "game/presentation/SoundCue.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// The distance between a bridge's two ends, as the player sees it stretch.
float Span(const Wire& wire) {
    const engine::Transform* a = wire._point1.Get();
    const engine::Transform* b = wire._point2.Get();
    return a && b ? (b->Position() - a->Position()).Length() : 0.0f;
}

} // namespace

void BridgeSounds::OnCreated() {
    EventsManager::OnPointsConnected.Subscribe(this, &BridgeSounds::OnPointsConnected);
    BridgeConnector::OnBridgeDropped.Subscribe(this, &BridgeSounds::OnBridgeDropped);
}

void BridgeSounds::OnDestroyed() {
    EventsManager::OnPointsConnected.Unsubscribe(this, &BridgeSounds::OnPointsConnected);
    BridgeConnector::OnBridgeDropped.Unsubscribe(this, &BridgeSounds::OnBridgeDropped);
}

// A span or step length that is zero, negative or NaN gives step 1, which also keeps the division
// below from a zero divisor. With a step length of 0.8, a span of 2.0 gives 1 + floor(2.5) = 3.
int BridgeSounds::StepFor(float span) const {
    if (!(span > 0) || !(_stepLength > 0))
        return 1;
    const float step = 1 + std::floor(span / _stepLength);
    // Capped while still a float, since converting one too large for an int is undefined.
    return static_cast<int>(std::min(step, static_cast<float>(cues::kStretchSteps)));
}

// After the connector's drag step, so the span is this frame's.
void BridgeSounds::OnAfterFrame() {
    const BridgeConnector* connector = BridgeConnector::Instance.Get();
    Wire* wire = connector ? connector->Current() : nullptr;
    if (!wire) {
        dragged_.Reset();
        return;
    }
    const float span = Span(*wire);
    if (wire != dragged_.Get()) {
        // The press: the rope has not stretched yet.
        dragged_ = wire;
        step_ = StepFor(span);
        playedSpan_ = span;
        sincePlay_ = 0;
        return;
    }
    if (const engine::Scheduler* scheduler = engine::Scheduler::Current())
        sincePlay_ += scheduler->GetClock().UnscaledDeltaTime();
    const int step = StepFor(span);
    // Measured from the last creak, not the last frame, so a slow drag adds up until it counts.
    const bool stretching = std::abs(span - playedSpan_) >= _minChange;
    // Another step sounds at once; within a step both the change and the wait are needed. After a
    // creak at 1.7, a span of 1.8 stays silent and 1.85 creaks once 0.15 s have passed.
    if (step == step_ && !(stretching && sincePlay_ >= _repeatTime))
        return;
    SoundCue::Play(cues::kBridgeStretch + std::to_string(step));
    step_ = step;
    playedSpan_ = span;
    sincePlay_ = 0;
}

void BridgeSounds::OnPointsConnected(PinPoint*, PinPoint*, engine::RopeChain*) {
    SoundCue::Play(cues::kBridgeConnect);
}

void BridgeSounds::OnBridgeDropped(Wire&) {
    SoundCue::Play(cues::kBridgeDrop);
}

} // namespace game

/*
 * Keeps one glow object under the pin a dragged bridge would take, reading the connector's pick
 * afresh after each frame. The pick drives everything: a change restarts the pulse, and no pick
 * switches the glow off.
 */
#include "game/presentation/DragHighlight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "game/bridge/BridgeConnector.h"
#include "game/level/PinPoint.h"

#include <cmath>

namespace game {

void DragHighlight::OnAfterFrame() {
    const BridgeConnector* connector = BridgeConnector::Instance.Get();
    PinPoint* target = connector ? connector->DragTarget() : nullptr;
    engine::SceneObject* glow = _glow.Get();
    if (target != lit_.Get())
        phase_ = 0;
    // Recorded before the glow check, so Lit() answers even with no glow set.
    lit_ = target;
    if (!glow)
        return;
    if (!target) {
        if (glow->ActiveSelf())
            glow->SetActive(false);
        return;
    }
    if (const engine::Scheduler* scheduler = engine::Scheduler::Current())
        phase_ += scheduler->GetClock().UnscaledDeltaTime() * _pulseSpeed;
    // With radius 2 and amount 0.08 the size swings between 1.84 and 2.16; a new pin starts at
    // exactly its radius.
    const float size = target->Radius() * (1 + _pulseAmount * std::sin(phase_));
    engine::Transform& t = glow->GetTransform();
    t.SetPosition(target->Position());
    const engine::Vec3 scale = t.LocalScale();
    t.SetLocalScale({size, scale.y, size});
    if (!glow->ActiveSelf())
        glow->SetActive(true);
}

} // namespace game

/*
 * Spins and swells a crown while it jumps onto the stack. Each crown added starts a Flight holding
 * its pose, scale and jump time. After each frame the spin is laid over the rotation the jump
 * left, and the flight ends on that plain rotation and the first scale. Each flight remembers what
 * it last wrote, which is how it tells another's change from its own.
 */
#include "game/presentation/CrownFlight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Ease.h"
#include "game/capture/CrownsController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// Exact on purpose: it asks whether the pose has been written since, not whether two turns look
// alike.
bool Same(const engine::Quat& a, const engine::Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

void CrownFlight::OnCreated() {
    CrownsController::OnCrownAdded.Subscribe(this, &CrownFlight::OnCrownAdded);
}

void CrownFlight::OnDestroyed() {
    CrownsController::OnCrownAdded.Unsubscribe(this, &CrownFlight::OnCrownAdded);
}

float CrownFlight::AngleAt(float t) const {
    // OutQuad starts fast and slows towards the landing: at half time 0.75 of the spin is done,
    // 270 degrees for a single turn.
    return 360.0f * _turns * engine::EvaluateEase(engine::Ease::OutQuad, std::clamp(t, 0.0f, 1.0f));
}

float CrownFlight::SizeAt(float t) const {
    // Half a sine wave: plain size at both ends, 1 + _swell at the middle.
    return 1.0f + _swell * std::sin(kPi * std::clamp(t, 0.0f, 1.0f));
}

void CrownFlight::OnCrownAdded(CrownsController& stack, int size) {
    const auto& crowns = stack.Crowns();
    // `size` counts the new crown, so it must lie within the list and the crown sits at size - 1.
    // Jumps no longer than _minTime get no flight.
    if (size < 1 || static_cast<std::size_t>(size) > crowns.size() || !(stack._jumpTime > _minTime))
        return;
    engine::SceneObject* crown = crowns[static_cast<std::size_t>(size - 1)].Get();
    if (!crown)
        return;
    const engine::Transform& t = crown->GetTransform();
    flights_.push_back({&stack, crown, stack._jumpTime, 0, t.Rotation(), t.Rotation(),
                        t.LocalScale(), t.LocalScale()});
}

bool CrownFlight::OnStack(const Flight& f) {
    const CrownsController* stack = f.stack.Get();
    if (!stack || !f.crown)
        return false;
    const auto& crowns = stack->Crowns();
    return std::any_of(crowns.begin(), crowns.end(),
                       [&](const auto& c) { return c.Get() == f.crown.Get(); });
}

void CrownFlight::OnAfterFrame() {
    if (flights_.empty())
        return;
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    const float dt = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    for (Flight& f : flights_) {
        if (!OnStack(f)) {
            // An empty crown marks the flight for the erase after the loop; erasing here would
            // upset the iteration.
            f.crown = nullptr;
            continue;
        }
        engine::Transform& t = f.crown->GetTransform();
        // The jump's turn rewrites the pose every frame it runs; once it has ended, the pose is
        // the one this component left.
        if (!Same(t.Rotation(), f.written))
            f.base = t.Rotation();
        f.time += dt;
        const float progress = f.time / f.duration;
        const bool done = progress >= 1;
        f.written =
            done ? f.base : engine::Quat::AngleAxis(AngleAt(progress), engine::Vec3::Up()) * f.base;
        t.SetRotation(f.written);
        f.written = t.Rotation(); // as stored, normalised
        // If something else has set the scale since, it is left alone from then on, while the spin
        // carries on.
        if (t.LocalScale() == f.writtenScale) {
            // The end takes the stored scale itself, as the sine at pi is not exactly zero in
            // floats.
            f.writtenScale = done ? f.scale : f.scale * SizeAt(progress);
            t.SetLocalScale(f.writtenScale);
        }
        if (done)
            f.crown = nullptr;
    }
    std::erase_if(flights_, [](const Flight& f) { return !f.crown; });
}

} // namespace game

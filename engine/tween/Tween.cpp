/*
 * Runs a tween's clock through delay, start, updates and landing. Step adds frame time to the
 * clock and AdvanceTo does the work; a sequence calls AdvanceTo directly with its own time.
 * Setters and callbacks can end the tween or destroy its target, so active_ and TargetsAlive are
 * checked again after they run. A tween ends either in Finish, which fires callbacks, or in
 * StopQuietly, which fires none; both clear active_ first and then tell the subclass through
 * OnEnded.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {

namespace {

double NonNegative(float seconds) {
    // NaN and negatives both mean "none".
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

// A binding without a node is unbound rather than dead, so it never stops the tween.
bool Alive(const TweenBinding& b) {
    return b.node == nullptr || !b.token.expired();
}

} // namespace

Tween::Tween(float duration, Ease defaultEase, TweenBinding bound)
    : duration_(NonNegative(duration)), ease_(defaultEase), bound_(std::move(bound)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A sequence reads the delay when the tween is added, so a later change would put the child
    // out of step with the timeline.
    if (!MayChangeLayout()) {
        Log::Warning("A tween's delay cannot change once it has started or joined a sequence");
        return *this;
    }
    delay_ = NonNegative(seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (active_)
        target_ = {&target, target.Token()};
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    if (active_)
        onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
    if (active_)
        onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(Callback fn) {
    if (active_)
        onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(Callback fn) {
    if (active_)
        onKill_ = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!active_)
        return;
    if (!TargetsAlive()) {
        StopQuietly();
        return;
    }
    if (!complete) {
        Finish(false);
        return;
    }
    // Already landing (asked from its own final OnUpdate): it completes anyway.
    if (landing_)
        return;
    // Completing early skips any remaining delay but still captures the start value and fires
    // OnStart, which may itself end the tween.
    if (!started_) {
        Start();
        if (!active_)
            return;
    }
    Land();
}

bool Tween::TargetsAlive() const {
    // A sequence's target binds what it holds too.
    for (const Tween* t = this; t; t = t->parent_)
        if (!Alive(t->bound_) || !Alive(t->target_))
            return false;
    return true;
}

bool Tween::Matches(const Object& node) const {
    // A dead target at the same address is some other, older object.
    auto is = [&](const TweenBinding& b) { return b.node == &node && !b.token.expired(); };
    return is(bound_) || is(target_);
}

void Tween::Call(const Callback& fn) {
    if (!fn)
        return;
    // A throwing callback must not unwind through the update, which would leave the tween's state
    // half changed.
    try {
        fn();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void Tween::Invoke(Callback& slot) {
    if (!slot)
        return;
    // Moved out, so the callback may replace itself or end the tween while it runs.
    Callback fn = std::move(slot);
    slot = nullptr;
    Call(fn);
    // Put back for the next call only if the tween still plays and the callback has not installed
    // another in its place.
    if (active_ && !slot)
        slot = std::move(fn);
}

bool Tween::Step(float deltaTime) {
    double dt = deltaTime > 0.0f ? static_cast<double>(deltaTime) : 0.0;
    return AdvanceTo(time_ + dt);
}

bool Tween::AdvanceTo(double time, bool atEnd) {
    if (!active_)
        return false;
    if (!TargetsAlive()) {
        StopQuietly();
        return false;
    }
    // The clock never runs backwards, even if a caller passes an earlier time.
    time_ = std::max(time_, time);
    if (!started_) {
        if (time_ < delay_)
            return true;
        Start();
        if (!active_)
            return false;
    }
    // With delay 0.5 and duration 2, time_ = 1.5 gives played = 1 and linear = 0.5, which OutQuad
    // eases to 0.75. A zero duration always lands here, so the division below never sees zero.
    double played = time_ - delay_;
    if (atEnd || played >= duration_) {
        Land();
        return false;
    }
    elapsed_ = played;
    float linear = static_cast<float>(played / duration_);
    Apply(linear, EvaluateEase(ease_, linear));
    if (!active_)
        return false;
    // What Apply ran (a setter, a sequence's items) may have destroyed the target.
    if (!TargetsAlive()) {
        StopQuietly();
        return false;
    }
    Invoke(onUpdate_);
    return active_;
}

void Tween::Start() {
    // Set before Capture and OnStart, so a Kill(true) from OnStart goes straight to landing
    // instead of starting again, and the delay is already locked.
    started_ = true;
    Capture();
    Invoke(onStart_);
    // OnStart may have destroyed what the tween animates.
    if (active_ && !TargetsAlive())
        StopQuietly();
}

void Tween::Land() {
    // Makes a Kill(true) from the final OnUpdate return at once instead of landing a second time.
    // A plain Kill still ends the tween there, without OnComplete.
    landing_ = true;
    elapsed_ = duration_;
    ApplyEnd();
    if (!active_)
        return;
    if (!TargetsAlive()) {
        StopQuietly();
        return;
    }
    Invoke(onUpdate_);
    if (!active_)
        return;
    if (!TargetsAlive()) {
        StopQuietly();
        return;
    }
    Finish(true);
}

// The order matters. With active_ cleared first, a Kill from inside these callbacks does nothing.
// The last two callbacks are moved out before the slots are emptied, and OnEnded runs ahead of
// them, so a sequence's children have ended by the time its own OnComplete fires.
void Tween::Finish(bool completed) {
    active_ = false;
    complete_ = completed;
    Callback onComplete = std::move(onComplete_);
    Callback onKill = std::move(onKill_);
    ReleaseCallbacks();
    OnEnded(false);
    if (completed)
        Call(onComplete);
    Call(onKill);
}

// complete_ stays false, so IsComplete tells a quiet stop from a landing.
void Tween::StopQuietly() {
    active_ = false;
    ReleaseCallbacks();
    OnEnded(true);
}

void Tween::ReleaseCallbacks() {
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

// Returns how many tweens were ended. A match on this tween counts as 1 even if it is a sequence
// holding several; only without a match are its children searched. One whose target is already
// gone is stopped quietly and not counted.
int Tween::KillOf(const Object& node, bool complete) {
    if (!active_)
        return 0;
    if (!TargetsAlive()) {
        StopQuietly();
        return 0;
    }
    if (Matches(node)) {
        Kill(complete);
        return 1;
    }
    return KillInside(node, complete);
}

} // namespace engine

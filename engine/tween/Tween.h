#pragma once

#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace engine {

class Object;
class Sequence;
class TweenManager;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Something a tween animates: the node it belongs to (what TweenManager::KillOf matches) and
// the liveness token of the thing it writes to (the node itself, or one of its components).
struct TweenBinding {
    const Object* node = nullptr;
    std::weak_ptr<void> token;
};

// A change over time. The manager owns a tween while it plays (a sequence owns the tweens it
// holds). Life of a tween:
//   - it begins counting on the manager's first Update after it was made; the delay runs first;
//   - on its first update past the delay it captures its start value and OnStart fires;
//   - every update after that it applies the eased value, then OnUpdate fires;
//   - when its time reaches the duration it lands exactly on the end value, OnUpdate and then
//     OnComplete fire, and it ends.
// OnKill fires once when a tween ends for any reason (after OnComplete if it completed).
// If what it animates, or the object given to SetTarget, is destroyed, the tween stops quietly:
// nothing more is applied and no callback fires. An ended tween keeps no callbacks and stores
// none set on it, so callbacks may capture the tween itself without keeping it alive.
class Tween {
public:
    using Callback = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting. Read when the tween begins or is added to a sequence;
    // later changes are ignored.
    Tween& SetDelay(float seconds);
    // Advance by real time, unaffected by the time scale. Inside a sequence the sequence's
    // time drives it instead.
    Tween& SetUnscaled(bool unscaled);
    // Binds the tween to `target` as well: it stops quietly once `target` is destroyed, and
    // TweenManager::KillOf(target) ends it.
    Tween& SetTarget(const Object& target);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    // Ends the tween. With `complete` it first jumps to its end values and fires OnUpdate and
    // OnComplete (and OnStart, if it had not started yet).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }
    bool IsStarted() const { return started_; }
    float Duration() const { return static_cast<float>(duration_); }
    // Seconds played since the start, after the delay: 0 to Duration().
    float Elapsed() const { return static_cast<float>(elapsed_); }
    float Delay() const { return static_cast<float>(delay_); }
    Ease GetEase() const { return ease_; }
    bool IsUnscaled() const { return unscaled_; }
    // The sequence holding this tween, or none.
    Sequence* Parent() const { return parent_; }

protected:
    Tween(float duration, Ease defaultEase, TweenBinding bound = {});

    // Reads the start value; called once, when the tween starts.
    virtual void Capture() {}
    // Shows progress `linear` (time fraction) eased to `eased`; both in [0, 1) here.
    virtual void Apply(float linear, float eased) = 0;
    // Sets the end values exactly.
    virtual void ApplyEnd() = 0;
    // Called once when the tween ends, after its own state is final; `quiet` when no callback
    // may fire.
    virtual void OnEnded(bool quiet) { (void)quiet; }
    // Ends every tween of `node` inside this one (none for a plain tween).
    virtual int KillInside(const Object& node, bool complete) {
        (void)node;
        (void)complete;
        return 0;
    }

    // Runs `fn` as a callback of this tween: a failure is logged and play goes on.
    static void Call(const Callback& fn);
    // Whatever this tween writes to, its SetTarget object, and those of every sequence
    // holding it, still exist.
    bool TargetsAlive() const;
    // Ends the tween without any callback.
    void StopQuietly();
    bool Matches(const Object& node) const;
    bool MayChangeLayout() const { return !started_ && parent_ == nullptr; }
    void SetDuration(double seconds) { duration_ = seconds; }

private:
    friend class TweenManager;
    friend class Sequence;

    // Moves the tween's clock (counted from when it began, delay included) to `time`; returns
    // whether it still plays. `atEnd` says the time has reached the end, so the tween lands
    // whatever rounding made of `time`.
    bool AdvanceTo(double time, bool atEnd = false);
    bool Step(float deltaTime);
    void Start();
    void Land();
    void Finish(bool completed);
    void ReleaseCallbacks();
    // Invokes the callback in `slot` without letting it be destroyed while it runs.
    void Invoke(Callback& slot);
    int KillOf(const Object& node, bool complete);

    double duration_ = 0;
    double delay_ = 0;
    double time_ = 0;
    double elapsed_ = 0;
    Ease ease_;
    bool unscaled_ = false;
    bool active_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool landing_ = false;
    TweenBinding bound_;
    TweenBinding target_;
    Callback onStart_, onUpdate_, onComplete_, onKill_;
    TweenManager* manager_ = nullptr;
    Sequence* parent_ = nullptr;
};

} // namespace engine

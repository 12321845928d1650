#pragma once

#include "engine/tween/Tween.h"

#include <cstddef>
#include <vector>

namespace engine {

class Object;

// Plays every tween that is not inside a sequence. The runtime owns one, makes it current and
// advances it once per frame, after the per-frame updates.
//
// A tween added during an Update (from a callback, say) waits for the next Update. Tweens may
// be killed, created or added to sequences from inside callbacks at any time.
class TweenManager {
public:
    TweenManager() = default;
    // Remaining tweens are dropped without callbacks; call KillAll first to have them fire.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the tween factories register with; none outside a runtime or test fixture.
    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

    // Starts playing `tween` on the next Update. Ended tweens, tweens inside a sequence and
    // tweens already here are ignored.
    void Add(TweenPtr tween);
    // Advances each tween by the game's delta time, or the real one for unscaled tweens. A
    // tween that throws is logged and stopped quietly; nothing escapes. Refused (with a log
    // line) from inside an Update, KillOf or KillAll, that is from a tween callback.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Ends every tween of `target`: those animating that node and those bound to it with
    // SetTarget, including ones inside sequences. Returns how many were ended.
    int KillOf(const Object& target, bool complete = false);
    // Ends every tween without completing it (OnKill fires). Tweens started by the callbacks
    // this fires are kept.
    void KillAll();
    // Tweens playing or waiting to play here; those inside a sequence count with it.
    std::size_t ActiveCount() const;

private:
    class BusyScope;

    bool Owns(const Tween& tween) const { return tween.manager_ == this && tween.IsActive(); }
    void Compact(std::vector<TweenPtr>& list);

    std::vector<TweenPtr> active_;
    std::vector<TweenPtr> pending_; // added since the last Update began
    // Update, KillOf and KillAll calls under way (they nest through callbacks). The lists are
    // walked by index meanwhile, so they only grow; the outermost call tidies them.
    int busy_ = 0;
};

} // namespace engine

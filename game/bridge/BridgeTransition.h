#pragma once

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RopeChain;
}

namespace game {

class BridgeConnector;
class PinPoint;

// What the three transitions (into a level, into the kingdom, back to the menu) share: a bridge
// laid by script to one target pin, the rope of that bridge kept from the points-connected
// event, and the first point-captured event after the start ending the transition, whatever it
// reports. Both handlers are subscribed only while a transition runs.
class BridgeTransition : public engine::Component {
public:
    // Designer values.
    engine::Handle<BridgeConnector> _connector;
    float _createBridgeTime = 1.0f; // seconds the bridge takes to grow

    // Keeps the bridge's rope and stops listening for bridges.
    void PinPointsConnected(PinPoint* p1, PinPoint* p2, engine::RopeChain* rope);
    // Stops listening and ends the transition.
    void HeroConqueredPoint(PinPoint* pin, bool success);

    bool IfRunning() const { return subscribed_; }
    engine::RopeChain* _rope() const { return rope_.Get(); }

protected:
    void OnDestroyed() override;

    // A new completion source; its task is the transition's result.
    engine::Task<bool> Begin();
    // Captured first, then connected: the order both events are heard in.
    void Subscribe();
    // Lays the bridge from `from` to `to` with `onComplete` run after the connected event.
    void Connect(PinPoint* from, PinPoint* to, std::function<void()> onComplete);
    // The transition's own end, once the hero has taken the target.
    virtual void Arrived() = 0;
    // Destroys the bridge of this transition, if it still stands.
    void DestroyRope();
    void Complete() { _completeLoadTask.TrySetResult(true); }
    // The hero's score counts down to 0: nothing is carried into the place it walks to.
    static void ResetHeroScore();
    // How long the hero takes to walk from one pin to the other; 0 without a hero to walk.
    static float WalkTime(const PinPoint& from, const PinPoint& to);

    engine::TaskCompletionSource<bool> _completeLoadTask;

private:
    void Unsubscribe();

    engine::Handle<engine::RopeChain> rope_;
    bool subscribed_ = false;
    bool listeningForBridge_ = false;
};

} // namespace game

/*
 * Carries a transition from the first subscription to the hero's arrival. Begin hands out the
 * task, Subscribe registers both handlers on the static event hub, and Connect has a connector
 * grow the bridge. The connected event delivers the rope, then the captured event ends the
 * listening and passes control to Arrived; the task resolves only through Complete. Subscribe must
 * come before the bridge is finished, or rope_ stays null and DestroyRope finds nothing to remove.
 */
#include "game/bridge/BridgeTransition.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/rope/RopeChain.h"
#include "game/bridge/BridgeConnector.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"

#include <utility>

namespace game {

namespace {
constexpr float kHeroScoreResetTime = 0.2f;
}

engine::Task<bool> BridgeTransition::Begin() {
    // A fresh source gives each run its own task, and clearing rope_ keeps DestroyRope away from
    // the bridge of an earlier run.
    _completeLoadTask = engine::TaskCompletionSource<bool>();
    rope_ = nullptr;
    return _completeLoadTask.Task();
}

void BridgeTransition::Subscribe() {
    // A transition started again before the last one ended listens once, not twice.
    Unsubscribe();
    EventsManager::OnPointCaptured.Subscribe(this, &BridgeTransition::HeroConqueredPoint);
    EventsManager::OnPointsConnected.Subscribe(this, &BridgeTransition::PinPointsConnected);
    subscribed_ = true;
    listeningForBridge_ = true;
}

void BridgeTransition::Unsubscribe() {
    // Two flags are needed because the connected handler leaves at the first bridge while the
    // captured one stays until the end. Each is removed only if still registered, so a second call
    // does nothing.
    if (listeningForBridge_)
        EventsManager::OnPointsConnected.Unsubscribe(this, &BridgeTransition::PinPointsConnected);
    if (subscribed_)
        EventsManager::OnPointCaptured.Unsubscribe(this, &BridgeTransition::HeroConqueredPoint);
    subscribed_ = false;
    listeningForBridge_ = false;
}

void BridgeTransition::OnDestroyed() {
    // The hub outlives the scene: a transition cut short by a reload must not stay on it.
    Unsubscribe();
}

void BridgeTransition::Connect(PinPoint* from, PinPoint* to, std::function<void()> onComplete) {
    // The connector set in the scene wins; the static instance is the fallback. With neither,
    // onComplete is not called.
    BridgeConnector* connector = _connector.Get();
    if (!connector)
        connector = BridgeConnector::Instance.Get();
    if (!connector) {
        engine::Log::Error("\"" + Owner().Name() + "\" has no bridge connector to lay its bridge");
        return;
    }
    connector->ConnectPinsWithBridge(from, to, _createBridgeTime, std::move(onComplete));
}

void BridgeTransition::PinPointsConnected(PinPoint*, PinPoint*, engine::RopeChain* rope) {
    rope_ = rope;
    // Only the first bridge after Subscribe counts; a later one would overwrite rope_.
    EventsManager::OnPointsConnected.Unsubscribe(this, &BridgeTransition::PinPointsConnected);
    listeningForBridge_ = false;
}

void BridgeTransition::HeroConqueredPoint(PinPoint*, bool) {
    // Unsubscribing first lets Arrived start a new transition without losing its subscriptions.
    Unsubscribe();
    Arrived();
}

void BridgeTransition::ResetHeroScore() {
    if (Hero* hero = HeroController::CurrentHero())
        hero->SetScore(0, kHeroScoreResetTime);
}

float BridgeTransition::WalkTime(const PinPoint& from, const PinPoint& to) {
    const Hero* hero = HeroController::CurrentHero();
    const Character* character = hero ? hero->Character() : nullptr;
    return character ? character->MoveTime(from.Position(), to.Position()) : 0.0f;
}

void BridgeTransition::DestroyRope() {
    if (engine::RopeChain* rope = rope_.Get())
        GetScene().Destroy(&rope->Owner());
    rope_ = nullptr;
}

} // namespace game

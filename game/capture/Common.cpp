#include "game/capture/Common.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/rope/RopeChain.h"
#include "game/bridge/BridgeConnector.h"
#include "game/capture/IAttackAnimation.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/CharacterMove.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"

namespace game {

namespace {

// The speed of the last stretch from the attack spot onto a won pin, units per second.
constexpr float kStepOntoSpeed = 2.0f;

CharacterMove* MoverOf(Hero* hero) {
    game::Character* character = hero ? hero->Character() : nullptr;
    return character ? character->CharacterMove() : nullptr;
}

void LogNoRunner() {
    engine::Log::Error("Common: the hero has no body to run over the bridge (no hero, Character "
                       "or CharacterMove in the scene); the far pin is not attacked");
}

} // namespace

void Common::OnFirstActive() {
    EventsManager::OnPointsConnected.Subscribe(this, &Common::OnPointsConnected);
    EventsManager::OnPointCaptured.Subscribe(this, &Common::OnPointCaptured);
    subscribed_ = true;
}

void Common::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnPointsConnected.Unsubscribe(this, &Common::OnPointsConnected);
    EventsManager::OnPointCaptured.Unsubscribe(this, &Common::OnPointCaptured);
    subscribed_ = false;
}

Hero* Common::_hero() const {
    return HeroController::CurrentHero();
}

float Common::TraceY() const {
    if (_bridgeConnector)
        return _bridgeConnector->_traceY();
    if (BridgeConnector* connector = BridgeConnector::Instance.Get())
        return connector->_traceY();
    return 0;
}

void Common::OnPointsConnected(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* rope) {
    CaptureRun(pin1, pin2, rope).Detach();
}

engine::Task<> Common::CaptureRun(engine::Handle<PinPoint> pin1, engine::Handle<PinPoint> pin2,
                                  engine::Handle<engine::RopeChain> rope) {
    if (!pin1 || !pin2)
        co_return;
    // A hero that cannot run never reaches the far pin, so it must not fight for it; the hero
    // stays where it stands, on the departure pin.
    if (!MoverOf(_hero())) {
        LogNoRunner();
        co_return;
    }
    pin1->SetOwnerType(PinOwnerType::Hero);
    co_await MoveCaracter(pin1.Get(), pin2.Get(), rope.Get());
    // The level may have gone while the hero ran; a pin that is gone cannot be attacked.
    if (!pin2)
        co_return;
    if (!MoverOf(_hero())) {
        LogNoRunner();
        co_return;
    }
    EventsManager::OnAttackPoint.Raise(pin1.Get(), pin2.Get());
}

engine::Task<> Common::MoveCaracter(PinPoint* pin1, PinPoint* pin2, engine::RopeChain* rope) {
    Hero* hero = _hero();
    CharacterMove* mover = MoverOf(hero);
    if (!pin1 || !pin2)
        co_return;
    if (!mover) {
        LogNoRunner();
        co_return;
    }
    const float traceY = TraceY();
    const engine::Vec3 start = pin1->Position();
    // Asked now, while the hero still stands on the departure pin. A pin without an attack
    // animation is attacked from its centre.
    IAttackAnimation* animation = pin2->AttackAnimation();
    const engine::Vec3 spot = animation ? animation->GetAnimationPosition(hero) : pin2->Position();
    const engine::Vec3 p1{start.x, traceY, start.z};
    const engine::Vec3 p2{spot.x, traceY, spot.z};
    co_await mover->Move(rope, p1, p2);
}

void Common::OnPointCaptured(PinPoint* point, bool ifCaptured) {
    if (ifCaptured)
        StepOnto(point).Detach();
}

engine::Task<> Common::StepOnto(engine::Handle<PinPoint> point) {
    CharacterMove* mover = MoverOf(_hero());
    if (!point || !mover)
        co_return;
    const engine::Vec3 centre = point->Position();
    co_await mover->Move(engine::Vec3{centre.x, TraceY(), centre.z}, kStepOntoSpeed);
}

} // namespace game

/*
 * Places, shows and hides the kingdom and starts the walks to and from it. LoadKingdom and
 * LoadMenu pass the pin being left to a load process, and a detached coroutine switches that pin
 * off once the process's task completes. During the walks the processes call back here to align
 * the kingdom, show its pin and slide the scenery. Apart from that, a listener on the game state
 * has the hero's crowns converted when the kingdom state begins.
 */
#include "game/meta/KingdomController.h"

#include "engine/async/Task.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/capture/CrownsController.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomLoadProcess.h"
#include "game/meta/MenuLoadProcess.h"

namespace game {

namespace {

// Awaits the transition, then switches off the pin the hero left.
engine::Task<void> AfterArrival(engine::Task<bool> transition, engine::Handle<PinPoint> left) {
    co_await transition;
    // Held by handle across the wait, because the pin may be destroyed before the walk ends.
    if (PinPoint* pin = left.Get())
        pin->Owner().SetActive(false);
}

} // namespace

void KingdomController::OnCreated() {
    Instance = this;
}

void KingdomController::OnFirstActive() {
    EventsManager::OnGameStateChanged.Subscribe(this, &KingdomController::OnGameStateChanged);
    subscribed_ = true;
}

void KingdomController::OnDestroyed() {
    // A component destroyed before its first activation never subscribed, so it has nothing to
    // undo.
    if (subscribed_)
        EventsManager::OnGameStateChanged.Unsubscribe(this, &KingdomController::OnGameStateChanged);
    subscribed_ = false;
}

PinPoint* KingdomController::Pin() const {
    return _pin.Get();
}

engine::Transform* KingdomController::Camera() const {
    return _camera.Get();
}

void KingdomController::ShowObject(bool flag, float time) {
    engine::SceneObject* scenery = _kingdomObject.Get();
    if (!scenery)
        return;
    engine::Transform& node = scenery->GetTransform();
    engine::Vec3 local = node.LocalPosition();
    engine::Handle<engine::SceneObject> target = scenery;
    if (flag) {
        // The start is set outright, so it does not matter where an earlier slide ended. With
        // _distance at 10 the scenery enters from x 10 to 0 and leaves from 0 to -10, moving the
        // same way both times.
        local.x = _distance;
        node.SetLocalPosition(local);
        auto tween = engine::tweens::LocalMoveX(node, 0.0f, time);
        tween->SetEase(_easeIn).OnStart([target] {
            if (engine::SceneObject* object = target.Get())
                object->SetActive(true);
        });
    } else {
        local.x = 0;
        node.SetLocalPosition(local);
        auto tween = engine::tweens::LocalMoveX(node, -_distance, time);
        tween->SetEase(_easeOut).OnComplete([target] {
            if (engine::SceneObject* object = target.Get())
                object->SetActive(false);
        });
    }
}

void KingdomController::ShowPin(bool flag) {
    if (PinPoint* pin = _pin.Get())
        pin->Owner().SetActive(flag);
}

void KingdomController::AlignToCurrentPin(PinPoint* currentPin, engine::Vec3 shift) {
    PinPoint* pin = _pin.Get();
    if (!pin || !currentPin)
        return;
    // The node moves by the gap between the pin's wanted and present place. With the current pin
    // at x 5, a shift of 3 and the kingdom pin at x 2, delta.x is 6 and the pin lands on 8.
    const engine::Vec3 delta = currentPin->Position() + shift - pin->Position();
    engine::Transform& node = GetTransform();
    node.SetPosition(node.Position() + engine::Vec3{delta.x, 0, delta.z});
}

void KingdomController::LoadKingdom(PinPoint* pin) {
    KingdomLoadProcess* process = _loadProcess.Get();
    if (!process) {
        engine::Log::Error("The kingdom has no transition to walk the hero there");
        return;
    }
    AfterArrival(process->StartProcess(pin), pin).Detach();
}

void KingdomController::LoadMenu(PinPoint* pin) {
    MenuLoadProcess* process = _menuLoadProcess.Get();
    if (!process) {
        engine::Log::Error("The kingdom has no transition to walk the hero back to the menu");
        return;
    }
    AfterArrival(process->StartProcess(pin), pin).Detach();
}

void KingdomController::OnGameStateChanged(GameState state) {
    if (state != GameState::Kingdom)
        return;
    Hero* hero = HeroController::CurrentHero();
    CrownsController* crowns = hero ? hero->CrownsController() : nullptr;
    if (!crowns)
        return;
    // The conversion may call back after this controller is gone, so the callback holds a handle
    // and tests it.
    engine::Handle<KingdomController> self = this;
    crowns->ConvertCrowns([self] {
        if (self)
            self->CrownsConverted();
    });
}

void KingdomController::CrownsConverted() {}

} // namespace game

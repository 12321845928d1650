/*
 * Turns the outcome of a fight into a short camera offset. A guard's fight announces its blow,
 * which kicks at once; a castle's is remembered at the attack and polled until the castle is
 * switched off or the hero has fallen. Kick stores the peak and restarts the clock, and OnFrame
 * writes that peak scaled by Punch until Settle zeroes it. The poll runs ahead of the write, so a
 * castle's jolt starts in the frame that finds it.
 */
#include "game/presentation/CameraNudge.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "game/capture/AttackAnimationCastle.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/capture/CastleViewController.h"
#include "game/capture/EnemyCastle.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/presentation/FallenFade.h"
#include "game/presentation/Punch.h"

namespace game {

namespace {

// From the hero to `pin`, level; zero when either is missing.
engine::Vec3 HeroToPin(const PinPoint* pin) {
    const Hero* hero = HeroController::CurrentHero();
    if (!pin || !hero)
        return {};
    engine::Vec3 d = pin->Position() - hero->GetTransform().Position();
    d.y = 0;
    return d;
}

} // namespace

void CameraNudge::OnCreated() {
    AttackAnimationEnemy::OnBlow.Subscribe(this, &CameraNudge::OnBlow);
    EventsManager::OnAttackPoint.Subscribe(this, &CameraNudge::OnAttackPoint);
    EventsManager::OnPointCaptured.Subscribe(this, &CameraNudge::OnPointCaptured);
}

void CameraNudge::OnDestroyed() {
    AttackAnimationEnemy::OnBlow.Unsubscribe(this, &CameraNudge::OnBlow);
    EventsManager::OnAttackPoint.Unsubscribe(this, &CameraNudge::OnAttackPoint);
    EventsManager::OnPointCaptured.Unsubscribe(this, &CameraNudge::OnPointCaptured);
    // The offset lives on the camera, which may outlast this component, so a jolt cut short is
    // zeroed here.
    Settle();
}

void CameraNudge::OnBlow(PinPoint* pin, bool heroWon) {
    // Won, the guard flies away from the hero; lost, the hero flies back.
    const engine::Vec3 along = HeroToPin(pin);
    Kick(heroWon ? along : -along, heroWon ? 1.0f : 1.3f);
}

void CameraNudge::OnAttackPoint(PinPoint*, PinPoint* pin) {
    // Cleared first, so an attack on anything but a standing castle also ends the earlier watch.
    castlePin_ = nullptr;
    castle_ = nullptr;
    const auto* fight =
        pin ? dynamic_cast<const AttackAnimationCastle*>(pin->AttackAnimation()) : nullptr;
    const CastleViewController* view = fight ? fight->_castleController.Get() : nullptr;
    EnemyCastle* castle = view ? view->Castle() : nullptr;
    // A castle already switched off would pass for one just blown up at the next poll.
    if (castle && castle->Owner().ActiveSelf() && !pin->IfConquered()) {
        castlePin_ = pin;
        castle_ = castle;
    }
}

void CameraNudge::OnPointCaptured(PinPoint* pin, bool) {
    if (pin == castlePin_.Get())
        WatchCastle(); // a blow in this very frame still counts
    castlePin_ = nullptr;
    castle_ = nullptr;
}

void CameraNudge::WatchCastle() {
    PinPoint* pin = castlePin_.Get();
    EnemyCastle* castle = castle_.Get();
    if (!pin || !castle)
        return;
    const Hero* hero = HeroController::CurrentHero();
    const Character* figure = hero ? hero->Character() : nullptr;
    // The castle is tested first: if it is gone and the hero is down as well, the jolt is that of
    // a win.
    if (!castle->Owner().ActiveSelf()) {
        Kick(HeroToPin(pin), 1.2f);
    } else if (figure && FallenFade::IfFallen(*figure)) {
        Kick(-HeroToPin(pin), 1.3f);
    } else {
        return;
    }
    // Reached only after a kick, so one fight jolts the view once; the undecided case returned
    // above and stays watched.
    castlePin_ = nullptr;
    castle_ = nullptr;
}

void CameraNudge::Kick(engine::Vec3 direction, float strength) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !(_time > 0))
        return;
    // OnFrame writes only to camera_, so a former main camera would keep its offset if it were not
    // zeroed before the switch.
    if (camera_ && camera_.Get() != camera)
        camera_->nudge = {};
    camera_ = camera;
    // Across the screen the way the blow throws, a little down and in: the thud of it.
    engine::Vec3 across = camera->GetTransform().Rotation().Inverse() * direction;
    across.z = 0;
    // A blow along the view, or a missing pin or hero, leaves no direction across the screen. The
    // zero vector avoids normalising nothing, and the down-and-in part still plays.
    across = across.SqrLength() > 1e-8f ? across.Normalized() : engine::Vec3{};
    // At strength 1 and a distance of 0.18, a blow to the camera's +x gives (0.144, -0.09, 0.072).
    peak_ = (across * 0.8f + engine::Vec3{0, -0.5f, 0.4f}) * (_distance * strength);
    time_ = 0;
}

void CameraNudge::Settle() {
    if (engine::Camera* camera = camera_.Get())
        camera->nudge = {};
    camera_ = nullptr;
}

void CameraNudge::OnFrame() {
    WatchCastle();
    engine::Camera* camera = camera_.Get();
    if (!camera)
        return;
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    time_ += scheduler ? scheduler->GetClock().UnscaledDeltaTime() : 0.0f;
    // Kick refuses a _time that is not positive before it sets camera_, so a jolt never starts
    // with a zero divisor.
    const float u = time_ / _time;
    if (u >= 1) {
        Settle();
        return;
    }
    camera->nudge = peak_ * Punch(u);
}

} // namespace game

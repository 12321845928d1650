/*
 * Fades out figures whose animation player has been switched off. Capture outcomes put a figure on
 * a list through Track; each frame then ages the entries and writes their alpha, and an entry
 * leaves when its figure stands up, is resurrected or is gone. The alpha is a function of the
 * entry's time alone, so AlphaOf and the frame step agree.
 */
#include "game/presentation/FallenFade.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Ease.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroAnimator.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"

#include <algorithm>

namespace game {

void FallenFade::OnCreated() {
    EventsManager::OnPointCaptured.Subscribe(this, &FallenFade::OnPointCaptured);
    EventsManager::OnHeroResurrected.Subscribe(this, &FallenFade::OnHeroResurrected);
}

void FallenFade::OnDestroyed() {
    EventsManager::OnPointCaptured.Unsubscribe(this, &FallenFade::OnPointCaptured);
    EventsManager::OnHeroResurrected.Unsubscribe(this, &FallenFade::OnHeroResurrected);
}

bool FallenFade::IfFallen(const Character& figure) {
    const HeroAnimator* animator = figure._heroAnimator.Get();
    const engine::Animator* player = animator ? animator->_animator.Get() : nullptr;
    return player && !player->Enabled();
}

// The figure must have fallen already when this is called: one still animated is ignored, not
// queued for later.
void FallenFade::Track(Character* figure) {
    if (!figure || !IfFallen(*figure))
        return;
    for (const Fallen& f : fallen_)
        if (f.figure.Get() == figure)
            return;
    // Reuses an Opacity the figure already has, such as one left by an earlier fall, since Restore
    // resets the alpha but leaves the component on.
    engine::Opacity* opacity = figure->Owner().GetComponent<engine::Opacity>();
    if (!opacity)
        opacity = figure->Owner().AddComponent<engine::Opacity>();
    opacity->alpha = 1;
    fallen_.push_back({figure, opacity, 0});
}

float FallenFade::AlphaOf(const Character& figure) const {
    for (const Fallen& f : fallen_)
        if (f.figure.Get() == &figure)
            return AlphaAt(f.time);
    return 1;
}

// With the default 1.5 s hold and 1 s fade, a time of 1.5 gives 1 and a time of 2.0 is halfway
// through the ease, giving 0.5.
float FallenFade::AlphaAt(float time) const {
    if (time <= _holdTime)
        return 1;
    // A zero or negative fade time hides the body as soon as the hold ends, and keeps the division
    // below from a zero divisor.
    if (!(_fadeTime > 0))
        return 0;
    return 1 - engine::EvaluateEase(engine::Ease::InOutSine, (time - _holdTime) / _fadeTime);
}

void FallenFade::Restore(Fallen& fallen) {
    if (engine::Opacity* opacity = fallen.opacity.Get())
        opacity->alpha = 1;
    // Clearing the figure only marks the entry for removal. Callers are looping over the list, so
    // they erase marked entries after their loop.
    fallen.figure = nullptr;
}

void FallenFade::OnFrame() {
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    const float dt = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    for (Fallen& f : fallen_) {
        Character* figure = f.figure.Get();
        if (!figure || !f.opacity)
            continue;
        if (!IfFallen(*figure)) {
            Restore(f); // stood up again, however it was brought back
            continue;
        }
        f.time += dt;
        f.opacity->alpha = AlphaAt(f.time);
    }
    // A fully faded body keeps its entry while it lies there, so AlphaOf does not jump back to 1.
    std::erase_if(fallen_, [](const Fallen& f) { return !f.figure || !f.opacity; });
}

void FallenFade::OnPointCaptured(PinPoint* point, bool ifCaptured) {
    if (!ifCaptured) {
        Hero* hero = HeroController::CurrentHero();
        Track(hero ? hero->Character() : nullptr);
        return;
    }
    // A won fight on an enemy pin knocked its guard away.
    auto* fight = point ? dynamic_cast<AttackAnimationEnemy*>(point->AttackAnimation()) : nullptr;
    if (fight)
        Track(fight->_enemy.Get());
}

// Shows the hero in full without asking whether its player is on again, so it need not wait for
// the next frame's check.
void FallenFade::OnHeroResurrected(Hero* hero) {
    Character* figure = hero ? hero->Character() : nullptr;
    for (Fallen& f : fallen_)
        if (figure && f.figure.Get() == figure)
            Restore(f);
    std::erase_if(fallen_, [](const Fallen& f) { return !f.figure; });
}

} // namespace game

/*
 * Kills or revives the held hero's body and then raises the matching event, so listeners run after
 * the body has been told.
 */
#include "game/hero/HeroController.h"

#include "game/core/EventsManager.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"

namespace game {

// Without a hero or a body nothing happened, so nothing is announced.
void HeroController::KillHero(engine::Vec3 force) {
    game::Hero* hero = _hero.Get();
    game::Character* character = hero ? hero->Character() : nullptr;
    if (!character)
        return;
    character->Kill(force);
    EventsManager::OnHeroKilled.Raise(hero);
}

// As in KillHero, a missing hero or body ends the call before the event.
void HeroController::ResurrectHero(engine::Vec3 position) {
    game::Hero* hero = _hero.Get();
    game::Character* character = hero ? hero->Character() : nullptr;
    if (!character)
        return;
    character->Resurect(position);
    EventsManager::OnHeroResurrected.Raise(hero);
}

} // namespace game

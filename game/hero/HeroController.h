#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace game {

class Hero;

// Holds the hero; kills and revives it with an announcement.
class HeroController : public engine::Component {
public:
    static inline engine::Handle<HeroController> Instance;

    engine::Handle<game::Hero> _hero;

    game::Hero* Hero() const { return _hero.Get(); }
    // The hero of the scene's controller; none without a controller or a hero.
    static game::Hero* CurrentHero() {
        HeroController* controller = Instance.Get();
        return controller ? controller->Hero() : nullptr;
    }
    // Throws the hero's body with `force`, then raises OnHeroKilled.
    virtual void KillHero(engine::Vec3 force);
    // Revives the hero's body at `position`, then raises OnHeroResurrected. Virtual so the
    // flow's tests can watch it.
    virtual void ResurrectHero(engine::Vec3 position);

protected:
    void OnCreated() override { Instance = this; }
};

} // namespace game

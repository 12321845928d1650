#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace game {

// Holds the hero; kills and revives it.
class HeroController : public engine::Component {
public:
    static inline engine::Handle<HeroController> Instance;

    // The hero revived and standing at `position`.
    virtual void ResurrectHero(engine::Vec3 position) = 0;

protected:
    void OnCreated() override { Instance = this; }
};

} // namespace game

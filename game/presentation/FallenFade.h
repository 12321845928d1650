#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Opacity.h"

#include <vector>

namespace game {

class Character;
class Hero;
class PinPoint;

// Clears the fallen from view: a figure thrown by a fight (the hero after a lost one, a guard
// after a won one) shows as it fell for a moment, then fades out. Only its look fades (an
// Opacity on the figure): the body lies where it fell, the rules never see a difference, and a
// figure that stands up again shows in full at once.
class FallenFade : public engine::Component {
public:
    float _holdTime = 1.5f; // seconds a body shows as it fell
    float _fadeTime = 1.0f; // seconds it takes to fade out

    // Fades `figure` out if it has fallen; a figure already fading keeps its time.
    void Track(Character* figure);
    // How much of `figure` shows now: 1 for a figure not fading.
    float AlphaOf(const Character& figure) const;
    // Whether the figure's animation is off, so its ragdoll holds the pose.
    static bool IfFallen(const Character& figure);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Fallen {
        engine::Handle<Character> figure;
        engine::Handle<engine::Opacity> opacity;
        float time = 0;
    };

    void OnPointCaptured(PinPoint* point, bool ifCaptured);
    void OnHeroResurrected(Hero* hero);
    float AlphaAt(float time) const;
    void Restore(Fallen& fallen);

    std::vector<Fallen> fallen_;
};

} // namespace game

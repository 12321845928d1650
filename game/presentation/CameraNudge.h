#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
}

namespace game {

class Character;
class EnemyCastle;
class PinPoint;

// The view jolts on the blow that ends a fight (a guard thrown, a castle blown up, the hero
// knocked down) and settles within a quarter of a second. It moves only the camera's viewpoint
// (engine::Camera::nudge), never its object, so the camera controller's glides run on
// untouched and the view ends exactly where they put it. Real time, so it always settles.
class CameraNudge : public engine::Component {
public:
    // Designer values.
    float _distance = 0.18f; // world units the view moves at the jolt's peak
    float _time = 0.26f;     // seconds it takes to settle

    // A jolt along `direction` (world; the way the blow throws, only its direction counts),
    // `strength` times the usual.
    void Kick(engine::Vec3 direction, float strength = 1.0f);
    bool IfNudging() const { return camera_.Get() != nullptr; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnBlow(PinPoint* pin, bool heroWon);
    void OnAttackPoint(PinPoint* from, PinPoint* pin);
    void OnPointCaptured(PinPoint* pin, bool ifCaptured);
    void WatchCastle();
    void Settle();

    engine::Handle<engine::Camera> camera_;
    engine::Vec3 peak_{}; // the nudge at the peak, in the camera's axes
    float time_ = 0;
    // A castle under attack: it throws no blow of its own, so the jolt comes when its model
    // goes (won) or the hero falls (lost).
    engine::Handle<PinPoint> castlePin_;
    engine::Handle<EnemyCastle> castle_;
};

} // namespace game

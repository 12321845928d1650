/*
 * Hands the whole animation time to the score callback, waits that long and then hides the flag.
 */
#include "game/capture/AttackAnimationMult.h"

#include "engine/async/Delay.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/capture/AttackTiming.h"

namespace game {

engine::Task<> AttackAnimationMult::Animate(Hero* /*hero*/, bool /*ifCanWin*/,
                                            std::function<void(float)> onStartScoreCount) {
    // Copied before the wait, because the component may be destroyed while the coroutine is
    // suspended; afterwards only locals are read.
    engine::Handle<engine::SceneObject> flag = _flag;
    const float time = _animTime;
    if (onStartScoreCount)
        onStartScoreCount(time);
    co_await engine::Delay(attack::WaitMilliseconds(time));
    if (engine::SceneObject* used = flag.Get())
        used->SetActive(false);
}

engine::Vec3 AttackAnimationMult::GetAnimationPosition(Hero* /*hero*/) {
    return GetTransform().Position();
}

} // namespace game

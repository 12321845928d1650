#include "game/capture/AttackAnimationMult.h"

#include "engine/async/Delay.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// Whole milliseconds, truncated; nothing to wait for a negative or undefined time.
int Milliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (!(ms > 0)) // negative or not a number: no wait
        return 0;
    // Beyond the range of int the conversion would be undefined: the longest wait instead.
    constexpr float kMost = static_cast<float>(std::numeric_limits<int>::max());
    return ms >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

} // namespace

engine::Task<> AttackAnimationMult::Animate(Hero* /*hero*/, bool /*ifCanWin*/,
                                            std::function<void(float)> onStartScoreCount) {
    engine::Handle<engine::SceneObject> flag = _flag;
    const float time = _animTime;
    if (onStartScoreCount)
        onStartScoreCount(time);
    co_await engine::Delay(Milliseconds(time));
    if (engine::SceneObject* used = flag.Get())
        used->SetActive(false);
}

engine::Vec3 AttackAnimationMult::GetAnimationPosition(Hero* /*hero*/) {
    return GetTransform().Position();
}

} // namespace game

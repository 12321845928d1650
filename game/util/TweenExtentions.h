#pragma once

#include "engine/async/Task.h"
#include "engine/tween/Tween.h"

namespace game {

class TweenExtentions {
public:
    TweenExtentions() = delete;

    // A task that completes when `tween` completes. It takes over the tween's completion
    // callback; a tween that is killed, already ended or none leaves the task pending for good.
    static engine::Task<void> OnCompleteAsync(const engine::TweenPtr& tween);
};

} // namespace game

/*
 * Turns a tween's completion callback into a task; the callback captures its own copy of the
 * source, which outlives this call.
 */
#include "game/util/TweenExtentions.h"

#include "engine/async/TaskCompletionSource.h"

namespace game {

engine::Task<void> TweenExtentions::OnCompleteAsync(const engine::TweenPtr& tween) {
    engine::TaskCompletionSource<void> source;
    if (tween)
        tween->OnComplete([source]() mutable { source.TrySetResult(); });
    return source.Task();
}

} // namespace game

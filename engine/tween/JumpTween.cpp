/*
 * Adds a vertical arc, timed by plain progress, to the eased blend between the start and end
 * positions.
 */
#include "engine/tween/JumpTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

JumpTween::JumpTween(Getter getter, Setter setter, Vec3 to, float height, int count, float duration,
                     TweenBinding bound)
    : ValueTween<Vec3>(std::move(getter), std::move(setter), to, duration, std::move(bound)),
      height_(height), count_(std::max(count, 1)) {}

void JumpTween::Apply(float linear, float eased) {
    float hops = linear * static_cast<float>(count_);
    float p = hops - std::floor(hops); // progress through the current hop
    // p * (1 - p) peaks at 0.25, so the 4 scales the arc to 1 at mid-hop. With two hops, linear =
    // 0.25 gives hops = 0.5, p = 0.5 and the full height.
    float arc = 4.0f * p * (1.0f - p);
    Set(TweenBlend(from_, to_, eased) + Vec3::Up() * (height_ * arc));
}

} // namespace engine

#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <iterator>

namespace engine {

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty())
        return {};
    // Written as "not after" so a NaN time holds the first key too.
    if (!(time > keys.front().time))
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *std::prev(next);
    const float span = b.time - a.time;
    if (span <= 0)
        return b.value;
    return Vec3::Lerp(a.value, b.value, (time - a.time) / span);
}

} // namespace engine

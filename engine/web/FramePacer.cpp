#include "engine/web/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<std::int64_t> FramePacer::Next(double nowMs) {
    if (hidden_)
        return std::nullopt;
    std::int64_t delta = fixedStepNs_;
    if (lastMs_) {
        // A clock that stood still or went back (it should not) is a frame of no time.
        const double ns = (nowMs - *lastMs_) * 1e6;
        delta = !(ns > 0) ? 0
                          : static_cast<std::int64_t>(
                                std::llround(std::min(ns, static_cast<double>(maxFrameNs_))));
    }
    lastMs_ = nowMs;
    return delta;
}

void FramePacer::SetHidden(bool hidden) {
    if (hidden)
        lastMs_.reset(); // the next frame does not count the time away
    hidden_ = hidden;
}

} // namespace engine

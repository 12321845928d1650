/*
 * Turns one frame's real nanoseconds into plain and scaled times; a negative step counts as 0 but
 * still counts a frame.
 */
#include "engine/time/Clock.h"

namespace engine {

void Clock::Advance(std::int64_t realDeltaNs) {
    if (realDeltaNs < 0)
        realDeltaNs = 0;
    realNs_ += realDeltaNs;
    double seconds = static_cast<double>(realDeltaNs) / kNsPerSecond;
    unscaledDelta_ = static_cast<float>(seconds);
    delta_ = static_cast<float>(seconds * timeScale_);
    gameTime_ += seconds * timeScale_;
    ++frame_;
}

} // namespace engine

#include "engine/time/Clock.h"

namespace engine {

void Clock::Advance(std::int64_t realDeltaNs) {
    if (realDeltaNs < 0)
        realDeltaNs = 0;
    realNs_ += realDeltaNs;
    unscaledDelta_ = static_cast<float>(static_cast<double>(realDeltaNs) / kNsPerSecond);
    delta_ = unscaledDelta_ * timeScale_;
    gameTime_ += static_cast<double>(unscaledDelta_) * timeScale_;
    ++frame_;
}

} // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// Frame time, game time (scaled by the time scale) and real time (never scaled).
// The runtime advances it once per frame; headless runs advance it by a fixed step,
// so every run with the same inputs sees the same times.
class Clock {
public:
    static constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    static constexpr std::int64_t kNsPerMs = 1'000'000;

    // Starts a new frame that lasted `realDeltaNs` of real time.
    void Advance(std::int64_t realDeltaNs);

    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return static_cast<double>(realNs_) / kNsPerSecond; }
    std::int64_t RealTimeNs() const { return realNs_; }
    std::int64_t RealTimeMs() const { return realNs_ / kNsPerMs; }
    std::uint64_t FrameCount() const { return frame_; }

    float TimeScale() const { return timeScale_; }
    // Negative scales make no sense for game time; they are clamped to 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

private:
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double gameTime_ = 0;
    std::int64_t realNs_ = 0;
    std::uint64_t frame_ = 0;
    float timeScale_ = 1;
};

} // namespace engine

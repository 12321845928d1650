#pragma once

#include <cstdint>

namespace engine {

// How much of the full resolution the 3D scene is drawn at, from how long frames take: when
// frames run long the scene steps down (at once as far as the fill it would save suggests), and
// after a calm spell it tries one step up again. A step up that is soon followed by a step down
// doubles the calm wanted before the next try, so a device near the edge settles instead of
// flickering between two sizes. Frame times are judged by the median of each window of frames,
// so a single stall (a scene loading, a collection) moves nothing.
class DynamicResolution {
public:
    struct Settings {
        std::int64_t budgetNs = 1'000'000'000 / 60; // the frame time to hold
        double slowShare = 1.2;                     // a window's median above budget x this is slow
        double calmShare = 1.05;                    // ... at or below budget x this is calm
        int windowFrames = 20;
        double stepFactor = 0.85; // each level draws this share of the one above along each side
        double minScale = 0.5;
        int calmWindowsToStepUp = 6;      // before the first try up (two seconds at 60 Hz)
        int maxCalmWindowsToStepUp = 360; // the longest wait after failed tries (two minutes)
        int probeWindows = 2; // a step down this soon after a step up means the try failed
    };

    DynamicResolution() : DynamicResolution(Settings{}) {}
    explicit DynamicResolution(const Settings& settings);

    // One frame's time, in nanoseconds. True when the scale changed.
    bool AddFrame(std::int64_t frameNs);
    // Forgets the frames of the current window (the page was hidden, the window minimised).
    void Restart();

    // The share of the full resolution along each side, in (0, 1].
    double Scale() const { return scale_; }
    int Level() const { return level_; }
    int MaxLevel() const { return maxLevel_; }

private:
    void SetLevel(int level);
    void EndWindow();

    Settings settings_;
    int maxLevel_ = 0;
    int level_ = 0;
    double scale_ = 1;
    std::int64_t window_[64] = {};
    int inWindow_ = 0;
    int calmWindows_ = 0;
    int calmWanted_ = 0;
    int windowsSinceStepUp_ = -1; // -1: no step up is being tried
};

} // namespace engine

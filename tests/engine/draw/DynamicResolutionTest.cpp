#include "engine/draw/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kRefreshNs = 1'000'000'000 / 60;

// A device on a fixed virtual clock: a frame costs a fixed part and a part that goes with the
// pixels drawn; with vsync it lasts a whole number of refreshes.
struct Device {
    double fixedMs = 0;
    double fillMs = 0; // at full resolution
    bool vsync = true;

    std::int64_t FrameNs(double scale) const {
        const auto ns = static_cast<std::int64_t>((fixedMs + fillMs * scale * scale) * kMs);
        if (!vsync)
            return ns;
        return std::max<std::int64_t>(1, (ns + kRefreshNs - 1) / kRefreshNs) * kRefreshNs;
    }
};

struct Changes {
    std::vector<double> scales; // after each change
    std::vector<int> changeFrames;
    double lastFrameMs = 0;
};

Changes Play(DynamicResolution& resolution, const Device& device, int frames) {
    Changes run;
    for (int f = 0; f < frames; ++f) {
        const std::int64_t ns = device.FrameNs(resolution.Scale());
        run.lastFrameMs = static_cast<double>(ns) / kMs;
        if (resolution.AddFrame(ns)) {
            run.scales.push_back(resolution.Scale());
            run.changeFrames.push_back(f);
        }
    }
    return run;
}

constexpr int kMinute = 60 * 60; // frames at 60 Hz

TEST(DynamicResolutionTest, SettlesOnTheSharpestSizeTheDeviceHolds) {
    struct Case {
        const char* name;
        Device device;
        double expectedScale;
    };
    for (const Case& c : {
             Case{"fast enough at full size", {2, 10, true}, 1.0},
             Case{"twice the budget in fill", {1, 32, true}, 0.85 * 0.85 * 0.85},
             Case{"nine times the budget, as a phone at full density",
                  {2, 140, true},
                  std::pow(0.85, 4)},
             Case{"no vsync", {1, 20, false}, 0.85},
             Case{"hopeless: stays at the smallest size", {40, 400, true}, std::pow(0.85, 4)},
         }) {
        DynamicResolution resolution;
        const Changes run = Play(resolution, c.device, 5 * kMinute);
        EXPECT_NEAR(resolution.Scale(), c.expectedScale, 1e-9) << c.name;
        EXPECT_GE(resolution.Scale(), 0.5) << c.name;
        // Down at once, then tries one level up that fail, each after a longer calm than the
        // one before (up to the longest wait).
        EXPECT_LE(run.scales.size(), 16u) << c.name;
        for (std::size_t i = 1; i + 2 < run.scales.size(); i += 2) {
            EXPECT_GT(run.scales[i], run.scales[i - 1]) << c.name << " change " << i;
            EXPECT_GE(run.changeFrames[i + 2] - run.changeFrames[i + 1],
                      run.changeFrames[i] - run.changeFrames[i - 1])
                << c.name << " change " << i;
        }
    }
}

TEST(DynamicResolutionTest, AHeavySceneStepsDownWithinAWindowAndALightOneClimbsBack) {
    DynamicResolution resolution;
    const Changes slow = Play(resolution, {2, 60, true}, 20);
    ASSERT_EQ(slow.changeFrames, std::vector<int>{19}); // the first window's end
    EXPECT_LT(resolution.Scale(), 0.7);

    const int levelWhenSlow = resolution.Level();
    const Changes light = Play(resolution, {2, 5, true}, kMinute);
    EXPECT_DOUBLE_EQ(resolution.Scale(), 1.0);
    EXPECT_EQ(light.scales.size(), static_cast<std::size_t>(levelWhenSlow)); // one level a step
}

TEST(DynamicResolutionTest, StallsAndHiddenTimeMoveNothing) {
    DynamicResolution resolution;
    for (int f = 0; f < 10 * 20; ++f) {
        // A long frame in every window, and a few more: still under half of each window.
        const bool stall = f % 20 < 3;
        EXPECT_FALSE(resolution.AddFrame(stall ? 66 * kMs : kRefreshNs)) << f;
    }
    // Slow frames left unfinished before the page is hidden do not count after it.
    for (int f = 0; f < 15; ++f)
        resolution.AddFrame(50 * kMs);
    resolution.Restart();
    for (int f = 0; f < 15; ++f)
        EXPECT_FALSE(resolution.AddFrame(kRefreshNs));
    EXPECT_DOUBLE_EQ(resolution.Scale(), 1.0);
}

} // namespace
} // namespace engine

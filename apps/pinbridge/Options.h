#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// Screenshots and windows between these sizes, each way: smaller shows nothing of the game,
// larger is beyond what graphics drivers promise.
inline constexpr int kMinSize = 16;
inline constexpr int kMaxSize = 8192;
inline constexpr Size kScreenshotSize{540, 960};
// A screenshot run's frames unless --frames says: two seconds, the menu settled.
inline constexpr long long kScreenshotFrames = 120;

struct Options {
    bool headless = false;
    bool help = false;
    bool sound = false;              // headless: play through the sound card instead of silently
    bool console = false;            // the testers' console and its open button
    std::optional<long long> frames; // none: run until stopped (a screenshot: kScreenshotFrames)
    std::optional<std::string> dataDir;
    std::string scene = "Game";
    std::optional<int> autoplay; // the built-in player plays this many level runs
    int blunder = 0;             // autoplay: every blunder-th run is lost on purpose (0: none)
    std::optional<std::uint64_t> seed;     // the global random source's seed (default: the clock)
    std::optional<std::string> screenshot; // draw offscreen on the fixed step, save this PNG
    std::optional<Size> size;              // the screenshot's pixels, or the window's first size
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace app

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool sound = false;              // headless: play through the sound card instead of silently
    std::optional<long long> frames; // none: run until stopped
    std::optional<std::string> dataDir;
    std::string scene = "Game";
    std::optional<int> autoplay; // headless: the built-in player plays this many level runs
    int blunder = 0;             // autoplay: every blunder-th run is lost on purpose (0: none)
    std::optional<std::uint64_t> seed; // the global random source's seed (default: the clock)
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace app

#pragma once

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
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace app

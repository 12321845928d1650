#include "apps/pinbridge/Options.h"

#include <charconv>

namespace app {

namespace {

std::optional<long long> ParseCount(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--sound") {
            o.sound = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v)
                return result;
            o.frames = ParseCount(*v);
            if (!o.frames) {
                result.error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return result;
            }
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v)
                return result;
            if (v->empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            o.dataDir = *v;
        } else {
            result.error = "unknown option \"" + arg + "\"";
            return result;
        }
    }
    return result;
}

std::string UsageText() {
    return "Usage: pinbridge [options]\n"
           "\n"
           "  (no options)      play the game in a window\n"
           "  --headless        run without a window on a fixed-step virtual clock\n"
           "  --frames N        stop after N frames (headless; default: run until stopped)\n"
           "  --sound           headless: play the sound through the sound card\n"
           "                    (default: silent)\n"
           "  --data-dir DIR    keep saved progress in DIR\n"
           "                    (default: $XDG_DATA_HOME/pinbridge or ~/.local/share/pinbridge)\n"
           "  --help            show this text\n";
}

} // namespace app

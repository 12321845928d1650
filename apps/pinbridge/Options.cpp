/*
 * Turns the command line into an Options value, or into one error message. ParseOptions walks the
 * arguments once from left to right, hands numbers and sizes to small parsers that return none for
 * bad text, and stops at the first mistake; a last step then tests combinations of options. The
 * caller must look at the error before it uses the options, since they may be half filled when it
 * is set. A repeated option overwrites its earlier value.
 */
#include "apps/pinbridge/Options.h"

#include <charconv>

namespace app {

namespace {

// A whole number from 0 up, none otherwise. The comparison of end with the text's end refuses
// trailing characters: "12a" parses as 12 but stops at the a. Empty text and numbers too large for
// long long are reported through ec.
std::optional<long long> ParseCount(const std::string& text) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// A whole number from 1 up that fits an int.
std::optional<int> ParsePositive(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// The unsigned type makes from_chars refuse a minus sign, so "-1" fails instead of wrapping round
// to a huge seed, and no test for negatives is needed.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "WxH", each from kMinSize to kMaxSize.
std::optional<Size> ParseSize(const std::string& text) {
    // Splits at the first x. For "540x960x2" the height text is "960x2", which ParsePositive
    // refuses, and for "x960" the width text is empty and fails the same way.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    std::optional<int> width = ParsePositive(text.substr(0, x));
    std::optional<int> height = ParsePositive(text.substr(x + 1));
    if (!width || !height || *width < kMinSize || *width > kMaxSize || *height < kMinSize ||
        *height > kMaxSize)
        return std::nullopt;
    return Size{*width, *height};
}

// Scene names are letters and digits: the name only picks a registered scene.
bool IsSceneName(const std::string& text) {
    if (text.empty() || text.size() > 64)
        return false;
    // These ranges do not depend on the locale, as isalnum would.
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the next argument and returns it whatever it looks like: in "--data-dir
        // --help" the folder is "--help" and no help is asked for. On the last argument it sets
        // the error and returns null, so each caller must leave at once.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        // Parsing goes on after this, so a mistake later in the line is still reported in place of
        // the help.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--sound") {
            o.sound = true;
        } else if (arg == "--console") {
            o.console = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v)
                return result;
            // 0 is accepted here and asks for no frames at all; only a screenshot needs one or
            // more, which the end of this function tests.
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
        } else if (arg == "--scene") {
            const std::string* v = value();
            if (!v)
                return result;
            // Checks the spelling only. Whether such a scene exists shows when it is loaded.
            if (!IsSceneName(*v)) {
                result.error =
                    "--scene needs a scene name (letters and digits), not \"" + *v + "\"";
                return result;
            }
            o.scene = *v;
        } else if (arg == "--autoplay") {
            const std::string* v = value();
            if (!v)
                return result;
            o.autoplay = ParsePositive(*v);
            if (!o.autoplay) {
                result.error = "--autoplay needs a number of level runs from 1, not \"" + *v + "\"";
                return result;
            }
        } else if (arg == "--blunder") {
            const std::string* v = value();
            if (!v)
                return result;
            // Parsed into a local first because blunder is a plain int in which 0 means none;
            // ParsePositive never yields 0, so a given option is told from an absent one.
            std::optional<int> every = ParsePositive(*v);
            if (!every) {
                result.error = "--blunder needs a whole number from 1, not \"" + *v + "\"";
                return result;
            }
            o.blunder = *every;
        } else if (arg == "--seed") {
            const std::string* v = value();
            if (!v)
                return result;
            o.seed = ParseSeed(*v);
            if (!o.seed) {
                result.error = "--seed needs a whole number from 0, not \"" + *v + "\"";
                return result;
            }
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v)
                return result;
            if (v->empty()) {
                result.error = "--screenshot needs a file name";
                return result;
            }
            o.screenshot = *v;
        } else if (arg == "--size") {
            const std::string* v = value();
            if (!v)
                return result;
            o.size = ParseSize(*v);
            if (!o.size) {
                result.error = "--size needs WIDTHxHEIGHT in pixels, each from " +
                               std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
                               ", not \"" + *v + "\"";
                return result;
            }
        } else {
            result.error = "unknown option \"" + arg + "\"";
            return result;
        }
    }
    // Tested after the loop because an option may stand before or after the one it depends on. The
    // chain reports the first clash only. frames is looked into only when it is set, so a
    // screenshot without --frames passes.
    if (o.blunder && !o.autoplay)
        result.error = "--blunder only makes sense with --autoplay";
    else if (o.headless && o.screenshot)
        result.error = "--screenshot draws the game, which --headless does not: leave one out";
    else if (o.headless && o.size)
        result.error = "--size is for a window or a screenshot, not --headless";
    else if (o.screenshot && o.frames && *o.frames < 1)
        result.error = "--screenshot needs at least one frame drawn: --frames 1 or more";
    return result;
}

// Shown for --help and after a parse error. The sizes 16 and 8192, the 540x960 picture and the 120
// frames are typed out here, so a change to the constants in Options.h must be made in this text
// too.
std::string UsageText() {
    return "Usage: pinbridge [options]\n"
           "\n"
           "  (no options)      play the game in a window (mouse and keys; sound on)\n"
           "  --headless        run without a window on a fixed-step virtual clock\n"
           "  --frames N        stop after N frames (default: run until stopped or closed),\n"
           "                    with --autoplay too, whatever runs are left\n"
           "  --screenshot FILE run N frames (--frames, default 120) on the fixed step, as\n"
           "                    headless runs do, then draw the scene offscreen into FILE (PNG)\n"
           "  --size WxH        the screenshot's pixels (default 540x960), or the window's\n"
           "                    first size; each from 16 to 8192\n"
           "  --sound           headless or screenshot: play the sound through the sound\n"
           "                    card (default: silent; the window always plays it)\n"
           "  --data-dir DIR    keep saved progress in DIR, made if missing; refused, with\n"
           "                    the reason, when progress cannot be written there\n"
           "                    (default: $XDG_DATA_HOME/pinbridge or ~/.local/share/pinbridge)\n"
           "                    One game at a time per data folder: a second one says so\n"
           "                    (in its window, when it has one) and exits 1\n"
           "  --scene NAME      start in another scene: Game (default) or Editor\n"
           "  --autoplay N      the built-in player plays N level runs from the menu, then\n"
           "                    prints a summary and ends (exit 1 when it gets stuck);\n"
           "                    headless, in the window, or up to a screenshot\n"
           "  --blunder K       autoplay: lose every K-th run on purpose\n"
           "  --seed S          seed the random source, so a run can be repeated exactly\n"
           "  --console         the testers' console: its button opens the captured log,\n"
           "                    the frame rate and the device figures; Backspace closes it\n"
           "  --help            show this text\n"
           "\n"
           "Ctrl-C or SIGTERM ends a run after the frame, progress saved, with exit code 130\n"
           "or 143 (a second one ends it at once). Otherwise: 0 done; 1 could not start, the\n"
           "built-in player got stuck or a screenshot was not written; 2 a command line not\n"
           "understood or no display.\n";
}

} // namespace app

// The game's command line: the input is the arguments, separated by NUL bytes as the system
// hands them over.
#include "apps/pinbridge/Options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0)
        args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const app::ParseResult result = app::ParseOptions(args);
    if (result.error.empty()) {
        const app::Options& o = result.options;
        if (o.size && (o.size->width < app::kMinSize || o.size->width > app::kMaxSize ||
                       o.size->height < app::kMinSize || o.size->height > app::kMaxSize))
            __builtin_trap();
        if (o.autoplay && *o.autoplay < 1)
            __builtin_trap();
    }
    return 0;
}

#pragma once

#include "engine/file/FileLimits.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bounds on a JSON text from outside the program. nlohmann's dump and copies recurse once per
// level of nesting, so a text nested deeply enough overflows the stack wherever it is
// re-written; CheckJsonLimits looks at the raw text with one flat pass before any parser sees
// it.
struct JsonLimits {
    std::size_t maxBytes = FileLimits::kJsonBytes;
    std::size_t maxDepth = 64;
    // Values in containers, counted by their separators and openings: a bound on the memory
    // the parsed tree takes, not an exact count.
    std::size_t maxValues = 100000;
};

// Empty when `text` keeps within `limits`, else the reason: "nested deeper than 64 levels",
// "over 4194304 bytes (5000000)", "over 100000 values".
// It does not judge whether the text is valid JSON; the parser does that afterwards.
std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits = {});

} // namespace engine

/*
 * Bounds a JSON text's size, nesting and value count in one pass, tracking strings so that
 * brackets and commas inside them do not count.
 */
#include "engine/store/JsonLimits.h"

namespace engine {

std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "over " + std::to_string(limits.maxBytes) + " bytes (" +
               std::to_string(text.size()) + ")";
    std::size_t depth = 0;
    std::size_t values = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limits.maxDepth)
                return "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
            [[fallthrough]];
        case ',':
            // Openings and commas both count: [1,2,3] gives 1 + 2 = 3, and an empty [] still gives
            // 1.
            if (++values > limits.maxValues)
                return "over " + std::to_string(limits.maxValues) + " values";
            break;
        case ']':
        case '}':
            // A stray closing bracket leaves depth at 0 instead of wrapping the unsigned count
            // round.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return {};
}

} // namespace engine

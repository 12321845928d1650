#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<int, float, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

struct StoreContents {
    StoreEntries entries;
    // Sections this build does not know, as JSON text, so that a rewrite keeps what a
    // newer build stored there.
    std::map<std::string, std::string> otherSections;
};

struct StoreParseResult {
    bool ok = false;
    std::string error; // why the text is unusable, when !ok
    StoreContents contents;
    std::vector<std::string> skipped; // entries left out, e.g. `ints."b" (a string)`
};

// The store's file format: pretty-printed JSON with one object per value type,
// {"floats": {...}, "ints": {...}, "strings": {...}}.
class StoreFormat {
public:
    static StoreParseResult Parse(std::string_view text);

    // Keys and strings must be valid UTF-8 (see IsValidUtf8), and the text within the limits
    // Parse accepts (sections this build does not know are left out to get there); otherwise
    // this throws.
    static std::string Write(const StoreContents& contents);

    static bool IsValidUtf8(std::string_view text);
};

} // namespace engine

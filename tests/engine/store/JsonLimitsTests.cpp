/*
 * Checks CheckJsonLimits, which scans raw JSON text and returns an empty string when the text is
 * within the limits, or else the reason for refusing it. Nested builds towers of brackets, and the
 * tiny limits of 100 bytes, 3 levels and 4 values let short texts sit exactly at a limit or just
 * past it.
 */
#include "engine/store/JsonLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonLimitsTest, EachLimitHoldsUpToItsValueAndNotBeyond) {
    const JsonLimits limits{100, 3, 4};
    struct Case {
        const char* name;
        std::string text;
        const char* reason; // empty: within the limits
    };
    // The text {"a":{"b":[{}]}} opens two objects, an array and one more object, so it reaches
    // level 4 of 3. A hundred spaces pass although they are not JSON: sizes are judged here, not
    // syntax.
    const Case cases[] = {
        {"depth at the limit", Nested(3), ""},
        {"depth beyond", Nested(4), "nested deeper than 3 levels"},
        {"depth counts objects too", "{\"a\":{\"b\":[{}]}}", "nested deeper than 3 levels"},
        {"siblings do not add depth", "[[],[]]", ""},
        {"values at the limit", "[1,2,3,4]", ""},
        {"values beyond", "[1,2,3,4,5]", "over 4 values"},
        {"bytes at the limit", std::string(100, ' '), ""},
        {"bytes beyond", std::string(101, ' '), "over 100 bytes (101)"},
        // Brackets and commas inside strings are text, also after an escaped quote.
        {"inside a string", "[\"[[[[,,,,\"]", ""},
        {"after an escaped quote", "[\"\\\"[[[[\"]", ""},
        {"an escaped backslash ends the string", "[\"\\\\\",[[[]]]]",
         "nested deeper than 3 levels"},
        // Stray closers do not earn depth for later openers.
        {"stray closers", "]]]]" + Nested(4), "nested deeper than 3 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckJsonLimits(c.text, limits), c.reason);
    }
}

TEST(JsonLimitsTest, AHundredThousandLevelsAreRefusedInOnePass) {
    // Without a limits argument the defaults apply, 64 levels among them. A scan that recursed per
    // level could run out of stack on this text.
    EXPECT_EQ(CheckJsonLimits("{\"x\":" + Nested(100000) + "}"), "nested deeper than 64 levels");
}

} // namespace
} // namespace engine

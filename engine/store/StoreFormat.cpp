/*
 * Turns the store's JSON text into typed entries and back. Parse checks emptiness and limits, then
 * reads the text twice: a double document settles the structure and keeps unknown sections as
 * text, and a float document supplies the values. Both go through the same Read templates, where a
 * bad entry is skipped with a reason, while a bad structure fails the whole text. Write splits the
 * entries by type again, joins the sections and holds its own output to the limits Parse applies.
 */
#include "engine/store/StoreFormat.h"

#include "engine/log/Log.h"
#include "engine/store/JsonLimits.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

// A float-valued document: floats parse with strtof and print in their shortest form
// (0.3, not 0.30000001192092896), so they read back bit for bit.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;
// Sections we do not know keep full double precision.
using DoubleJson = nlohmann::json;

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// JSON has no infinities or NaN; those floats are stored under these names.
constexpr const char* kNaN = "NaN";
constexpr const char* kInf = "Infinity";
constexpr const char* kNegInf = "-Infinity";

// A save holds a few dozen keys; these leave room for far more.
constexpr JsonLimits kStoreLimits{4u << 20, 64, 100000};

// Keep this in step with ReadKnownSections: a name accepted here is not copied to otherSections,
// so without a reader its section would be lost on the next write.
bool IsKnownSection(const std::string& name) {
    return name == kInts || name == kFloats || name == kStrings;
}

// Dumping a JSON string adds the quotes and the escapes. By default dump() throws on invalid
// UTF-8; keys that come from a parsed document have already passed that check.
std::string Quoted(const std::string& text) {
    return DoubleJson(text).dump();
}

std::string Describe(const char* section, const std::string& key, const char* why) {
    return std::string(section) + "." + Quoted(key) + " (" + why + ")";
}

template <class Json> std::string TypeOf(const Json& value) {
    const bool vowel = value.is_array() || value.is_object();
    return std::string(vowel ? "an " : "a ") + value.type_name();
}

template <class Json> void ReadInts(const Json& section, StoreParseResult& result) {
    for (auto it = section.begin(); it != section.end(); ++it) {
        const Json& v = it.value();
        bool fits = false;
        std::int64_t n = 0;
        // The parser stores a non-negative integer as unsigned, and is_number_integer() is true
        // for that too, so this case comes first. 3000000000 is above 2147483647 and is refused
        // before any narrowing, while -5 takes the signed branch.
        if (v.is_number_unsigned()) {
            auto u = v.template get<std::uint64_t>();
            fits = u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            n = static_cast<std::int64_t>(fits ? u : 0);
        } else if (v.is_number_integer()) {
            n = v.template get<std::int64_t>();
            fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        } else {
            result.skipped.push_back(Describe(kInts, it.key(), TypeOf(v).c_str()));
            continue;
        }
        if (!fits) {
            result.skipped.push_back(Describe(kInts, it.key(), "out of int range"));
            continue;
        }
        // Ints are read first, into an empty map, so unlike the later readers this one needs no
        // check for a taken key.
        result.contents.entries[it.key()] = static_cast<int>(n);
    }
}

template <class Json> void ReadFloats(const Json& section, StoreParseResult& result) {
    for (auto it = section.begin(); it != section.end(); ++it) {
        const Json& v = it.value();
        float f = 0;
        if (v.is_number_float()) {
            auto d = v.template get<typename Json::number_float_t>();
            // This can be true only for the double document: there 1e39 is finite yet above the
            // float maximum of about 3.4e38, and the cast below would be undefined.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
                result.skipped.push_back(Describe(kFloats, it.key(), "out of float range"));
                continue;
            }
            f = static_cast<float>(d);
        } else if (v.is_number_integer()) {
            f = v.is_number_unsigned() ? static_cast<float>(v.template get<std::uint64_t>())
                                       : static_cast<float>(v.template get<std::int64_t>());
        } else if (v.is_string() && v == kNaN) {
            f = std::numeric_limits<float>::quiet_NaN();
        } else if (v.is_string() && v == kInf) {
            f = std::numeric_limits<float>::infinity();
        } else if (v.is_string() && v == kNegInf) {
            f = -std::numeric_limits<float>::infinity();
        } else {
            result.skipped.push_back(Describe(kFloats, it.key(), TypeOf(v).c_str()));
            continue;
        }
        // The map holds one value per key across all sections, so the section read first wins:
        // with x in both ints and floats, the int stays and the float is reported.
        if (result.contents.entries.count(it.key())) {
            result.skipped.push_back(Describe(kFloats, it.key(), "key already in ints"));
            continue;
        }
        result.contents.entries[it.key()] = f;
    }
}

template <class Json> void ReadStrings(const Json& section, StoreParseResult& result) {
    for (auto it = section.begin(); it != section.end(); ++it) {
        const Json& v = it.value();
        if (!v.is_string()) {
            result.skipped.push_back(Describe(kStrings, it.key(), TypeOf(v).c_str()));
            continue;
        }
        if (result.contents.entries.count(it.key())) {
            result.skipped.push_back(
                Describe(kStrings, it.key(), "key already in another section"));
            continue;
        }
        result.contents.entries[it.key()] = v.template get<std::string>();
    }
}

template <class Json> void ReadKnownSections(const Json& root, StoreParseResult& result) {
    if (auto it = root.find(kInts); it != root.end())
        ReadInts(*it, result);
    if (auto it = root.find(kFloats); it != root.end())
        ReadFloats(*it, result);
    if (auto it = root.find(kStrings); it != root.end())
        ReadStrings(*it, result);
}

// Puts a pretty-printed value one level deeper. JSON strings never hold a raw newline.
std::string Indented(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += "  ";
    }
    return out;
}

// The bodies go in as they are, so each must be one complete JSON value. The map sorts the names,
// which keeps the section order stable between writes.
std::string Joined(const std::map<std::string, std::string>& sections) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, body] : sections) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += Quoted(name);
        out += ": ";
        out += Indented(body);
    }
    out += "\n}\n";
    return out;
}

} // namespace

StoreParseResult StoreFormat::Parse(std::string_view text) {
    StoreParseResult result;
    if (text.empty()) {
        result.error = "the file is empty";
        return result;
    }
    // Checked before parsing: keeping an unknown section re-writes it, which recurses.
    if (std::string limit = CheckJsonLimits(text, kStoreLimits); !limit.empty()) {
        result.error = "the file is " + limit;
        return result;
    }
    DoubleJson root;
    try {
        root = DoubleJson::parse(text);
    } catch (const std::exception& e) {
        result.error = std::string("not valid JSON: ") + e.what();
        return result;
    }
    if (!root.is_object()) {
        result.error = "the top level is " + TypeOf(root) + ", expected an object";
        return result;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (IsKnownSection(it.key())) {
            // A known section of the wrong kind fails the whole text. otherSections may be partly
            // filled by then, so contents count only when ok is true.
            if (!it.value().is_object()) {
                result.error =
                    Quoted(it.key()) + " is " + TypeOf(it.value()) + ", expected an object";
                return result;
            }
        } else {
            // Taken from the double document, so a rewrite does not cut these numbers to float
            // precision. Any JSON value is kept here, not just objects.
            result.contents.otherSections[it.key()] = it.value().dump(2);
        }
    }
    // Read our own sections again as floats, so "0.3" becomes exactly 0.3f. A number that
    // overflows a float makes that parse fail; the double document then serves instead.
    try {
        FloatJson floatRoot = FloatJson::parse(text);
        ReadKnownSections(floatRoot, result);
    } catch (const std::exception&) {
        // An overflow anywhere in the text, even in an unknown section, ends up here. A failed
        // parse has read nothing yet; the clears cover a reader that threw half-way, whose entries
        // would otherwise clash with the second reading.
        result.contents.entries.clear();
        result.skipped.clear();
        ReadKnownSections(root, result);
    }
    result.ok = true;
    return result;
}

std::string StoreFormat::Write(const StoreContents& contents) {
    // Started as objects because a default value is null: an empty section must come out as {}, or
    // Parse would refuse the text.
    FloatJson ints = FloatJson::object();
    FloatJson floats = FloatJson::object();
    FloatJson strings = FloatJson::object();
    for (const auto& [key, value] : contents.entries) {
        if (const int* i = std::get_if<int>(&value)) {
            ints[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // The library prints non-finite floats as null, which ReadFloats would skip, so they
            // go out as the names it recognises.
            if (std::isnan(*f))
                floats[key] = kNaN;
            else if (std::isinf(*f))
                floats[key] = *f > 0 ? kInf : kNegInf;
            else
                floats[key] = *f;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    std::map<std::string, std::string> sections = contents.otherSections;
    sections[kInts] = ints.dump(2);
    sections[kFloats] = floats.dump(2);
    sections[kStrings] = strings.dump(2);
    std::string out = Joined(sections);

    // Never write what the next start would refuse as damaged. Pretty-printing can make a
    // compact unknown section grow past the size limit; those sections go first.
    std::string limit = CheckJsonLimits(out, kStoreLimits);
    if (!limit.empty() && !contents.otherSections.empty()) {
        std::string names;
        for (const auto& [name, body] : contents.otherSections) {
            names += (names.empty() ? "" : ", ") + Quoted(name);
            sections.erase(name);
        }
        // Second try with our own sections alone. The warning is logged only if that was enough;
        // otherwise limit takes the new reason and the throw below reports it.
        out = Joined(sections);
        const std::string without = CheckJsonLimits(out, kStoreLimits);
        if (without.empty())
            Log::Warning("KeyValueStore: left out the sections this build does not know (" + names +
                         "): with them the file would be " + limit);
        limit = without;
    }
    if (!limit.empty())
        throw std::length_error("the store would be " + limit + ", more than it reads back");
    return out;
}

bool StoreFormat::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        // C0 and C1 could only start overlong forms of ASCII, and F5 upward would pass U+10FFFF,
        // so the lead ranges leave them out. For E2 82 AC the lead gives 2, and the loop below
        // builds 0x82 and then 0x20AC.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false; // stray continuation byte, overlong lead or past U+10FFFF
        }
        // i < n holds here, so the subtraction cannot wrap. Two bytes left with extra = 2 is a
        // sequence cut short.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // These pass the lead and continuation tests: E0 80 80 decodes to 0, an overlong form; ED
        // A0 80 to the surrogate 0xD800; F4 90 80 80 to 0x110000, past the last code point.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace engine

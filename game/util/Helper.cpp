/*
 * Turns text into numbers, draws random vectors, does small vector and range arithmetic, and
 * hashes text. Both public float parsers share one grammar check, which rebuilds accepted text in
 * a plain form before the standard library converts it; they differ in how they treat commas and
 * report failure. The four-component parser splits on commas first and passes each piece to the
 * throwing float parser. Results depend only on the arguments, except for the random vectors,
 * which draw from engine::Random.
 */
#include "game/util/Helper.h"

#include "engine/hash/Md5.h"
#include "engine/math/MathUtil.h"
#include "engine/random/Random.h"
#include "game/util/ParseErrors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace game {

namespace {

// Lets the shared float code report failure without throwing, so ParseFloat can choose an
// exception while TryParseFloat returns false.
enum class ParseStatus { Ok, Malformed, Overflow };

// Accepts the space and the five control characters from tab to carriage return, whatever the
// locale; Unicode spaces do not count.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads text already reduced to [-]digits[.digits][e[-]digits]. Overflow here means out of
// float's range either way; the caller tells too large from too small.
ParseStatus ReadPlainFloat(const std::string& text, float& value) {
#if defined(__cpp_lib_to_chars)
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return ParseStatus::Overflow;
    // The whole text must be consumed; a number followed by leftovers is malformed.
    return ec == std::errc() && ptr == text.data() + text.size() ? ParseStatus::Ok
                                                                 : ParseStatus::Malformed;
#else
    // The web toolchain's library has no floating-point from_chars. The text holds no locale
    // dependent characters, so strtof reads it the same way.
    errno = 0;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return ParseStatus::Malformed;
    // Some C libraries also flag subnormal results; only infinity and zero are out of range.
    if (errno == ERANGE && (std::isinf(value) || value == 0))
        return ParseStatus::Overflow;
    return ParseStatus::Ok;
#endif
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns a view into the same characters, empty when the text is all white space, so it must not
// outlive the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whose two cases lie 32 apart, so the result does not depend on
        // the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Decimal exponent of the leading non-zero digit, saturated; >= 0 means the value is >= 1.
std::int64_t LeadingExponent(const std::string& intDigits, const std::string& fracDigits,
                             std::int64_t exponent) {
    // At least one digit must be non-zero, or both searches find nothing. The caller keeps to this
    // by asking only after an out-of-range result, which zero cannot produce. "1234" with exponent
    // 0 gives 4 - 0 - 1 = 3; "0.005" finds its 5 at fraction index 2 and gives 0 - 2 - 1 = -3.
    auto firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string::npos) {
        return static_cast<std::int64_t>(intDigits.size() - firstInt - 1) + exponent;
    }
    auto firstFrac = fracDigits.find_first_not_of('0');
    return exponent - static_cast<std::int64_t>(firstFrac) - 1;
}

// Shared float grammar: [ws][sign](digits[.digits]|.digits)[(e|E)[sign]digits][ws], or the
// named infinities and NaN. With allowThousands, ',' may follow any digit of the integer part.
ParseStatus ParseFloatText(std::string_view text, bool allowThousands, float& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    // The sign comes off before the names are compared, so "+Infinity" and "-Infinity" need no
    // cases of their own.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (EqualsIgnoreCase(s, "Infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity()
                       : std::numeric_limits<float>::infinity();
        return ParseStatus::Ok;
    }
    if (EqualsIgnoreCase(s, "NaN")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return ParseStatus::Ok;
    }

    std::size_t i = 0;
    std::string intDigits;
    while (i < s.size()) {
        // Commas are dropped without checking group sizes, so "1,23,4" reads as 1234. A comma
        // before the first digit ends the loop, and the text is then rejected for having no
        // digits.
        if (IsDigit(s[i])) {
            intDigits += s[i];
        } else if (!(allowThousands && s[i] == ',' && !intDigits.empty())) {
            break;
        }
        ++i;
    }
    std::string fracDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            fracDigits += s[i++];
        }
    }
    // One side of the dot may be empty, as in "5." or ".5", but not both; empty text, a lone sign
    // and a lone dot end here.
    if (intDigits.empty() && fracDigits.empty()) {
        return ParseStatus::Malformed;
    }

    std::string expDigits;
    bool expNegative = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool signNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            signNegative = s[j] == '-';
            ++j;
        }
        std::size_t digitsStart = j;
        while (j < s.size() && IsDigit(s[j])) {
            ++j;
        }
        // An 'e' without digits is not an exponent; it is left over and fails below.
        if (j > digitsStart) {
            expDigits = std::string(s.substr(digitsStart, j - digitsStart));
            expNegative = signNegative;
            i = j;
        }
    }
    // Whatever the grammar did not consume makes the text malformed, such as a second dot or a
    // trailing unit.
    if (i != s.size()) {
        return ParseStatus::Malformed;
    }

    // Rebuilding removes what from_chars would not accept, such as a plus sign or thousands
    // commas: "+1,234.5E+3" becomes "1234.5e3", and ".5" becomes "0.5".
    std::string normal;
    normal.reserve(intDigits.size() + fracDigits.size() + expDigits.size() + 4);
    if (negative) {
        normal += '-';
    }
    normal += intDigits.empty() ? std::string("0") : intDigits;
    if (!fracDigits.empty()) {
        normal += '.';
        normal += fracDigits;
    }
    if (!expDigits.empty()) {
        normal += 'e';
        if (expNegative) {
            normal += '-';
        }
        normal += expDigits;
    }

    float value = 0;
    ParseStatus status = ReadPlainFloat(normal, value);
    if (status == ParseStatus::Ok) {
        out = value;
        return ParseStatus::Ok;
    }
    if (status == ParseStatus::Malformed) {
        return ParseStatus::Malformed;
    }
    // Out of range is either too large (overflow) or too small (rounds to zero, like any
    // other parse of a tiny value).
    std::int64_t exponent = 0;
    // The cap keeps an exponent of any length from overflowing 64 bits; once reached, further
    // digits leave it there.
    for (char c : expDigits) {
        exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000'000);
    }
    if (expNegative) {
        exponent = -exponent;
    }
    // The leading digit's place decides which way the value went out of range: "1e50" gives 50 and
    // is an overflow, while "1e-60" gives -60 and becomes zero with its sign kept.
    if (LeadingExponent(intDigits, fracDigits, exponent) >= 0) {
        return ParseStatus::Overflow;
    }
    out = negative ? -0.0f : 0.0f;
    return ParseStatus::Ok;
}

std::string Quoted(std::string_view s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

} // namespace

float Helper::ParseFloat(std::string_view str) {
    float value = 0;
    switch (ParseFloatText(str, true, value)) {
    case ParseStatus::Ok:
        return value;
    case ParseStatus::Overflow:
        throw OverflowError("value out of float range: " + Quoted(str));
    case ParseStatus::Malformed:
        break;
    }
    throw FormatError("not a number: " + Quoted(str));
}

// Works on a copy because the commas are rewritten. "1,234.5" becomes "1.234.5", whose second dot
// makes it fail. A value too large for float also fails, but one too small succeeds as zero.
bool Helper::TryParseFloat(std::string_view str, float& result) {
    std::string dotted(str);
    for (char& c : dotted) {
        if (c == ',') {
            c = '.';
        }
    }
    float value = 0;
    if (ParseFloatText(dotted, false, value) == ParseStatus::Ok) {
        result = value;
        return true;
    }
    result = 0;
    return false;
}

int Helper::ParseInt(std::string_view str) {
    std::string_view s = Trim(str);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        throw FormatError("not an integer: " + Quoted(str));
    }
    // The magnitude sticks at this cap, so long input cannot overflow 64 bits and still fails the
    // range check. The loop keeps reading after the cap is reached, so a later stray character
    // gives FormatError rather than OverflowError.
    constexpr std::int64_t kCap = std::int64_t{1} << 32; // anything above int range
    std::int64_t magnitude = 0;
    for (char c : s) {
        if (!IsDigit(c)) {
            throw FormatError("not an integer: " + Quoted(str));
        }
        magnitude = std::min(magnitude * 10 + (c - '0'), kCap);
    }
    // The sign is applied in 64 bits, so "-2147483648" is accepted although its magnitude alone
    // does not fit an int.
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw OverflowError("value out of int range: " + Quoted(str));
    }
    return static_cast<int>(value);
}

engine::Vec4 Helper::ParseVector4(std::string_view str) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Empty pieces are kept: empty text gives one piece and so the zero vector, while "1,2,3,"
    // gives four, and ParseFloat throws on the empty last one.
    for (;;) {
        std::size_t comma = str.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(str.substr(start));
            break;
        }
        pieces.push_back(str.substr(start, comma - start));
        start = comma + 1;
    }
    if (pieces.size() != 4) {
        return {};
    }
    // Braces evaluate left to right, so the first bad piece is the one named in the exception.
    return {ParseFloat(pieces[0]), ParseFloat(pieces[1]), ParseFloat(pieces[2]),
            ParseFloat(pieces[3])};
}

engine::Vec3 Helper::RandVector3(float min, float max) {
    // Each draw is its own statement, which fixes the order; swapping them would change the vector
    // a replayed random sequence gives.
    float x = engine::Random::Range(min, max);
    float y = engine::Random::Range(min, max);
    float z = engine::Random::Range(min, max);
    return {x, y, z};
}

engine::Vec2 Helper::RandVector2(float min, float max) {
    float x = engine::Random::Range(min, max);
    float y = engine::Random::Range(min, max);
    return {x, y};
}

// Takes (1, 0) by 90 degrees to about (0, 1).
engine::Vec2 Helper::Rotate(engine::Vec2 v, float degrees) {
    float theta = degrees * engine::kDegToRad;
    float c = std::cos(theta);
    float s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Does not clamp: mapping 0..10 onto 100..200 takes 5 to 5 * 100 / 10 + 100 = 150, and 15 to 250.
float Helper::ReMap(float s, float a1, float a2, float b1, float b2) {
    return ((s - a1) * (b2 - b1)) / (a2 - a1) + b1;
}

std::string Helper::CreateMD5(std::string_view input) {
    // One '?' per code point outside 7-bit ASCII: a lead byte swallows the continuation bytes
    // that belong to it; a stray or truncated sequence still yields a single '?'.
    std::vector<std::uint8_t> ascii;
    ascii.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        auto byte = static_cast<unsigned char>(input[i]);
        if (byte < 0x80) {
            ascii.push_back(byte);
            ++i;
            continue;
        }
        // The lead byte announces the sequence length, but only real continuation bytes are
        // skipped. Bytes E2 82 followed by 'A' stop at the 'A', which is kept, giving "?A".
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        std::size_t j = i + 1;
        while (j < input.size() && j < i + length &&
               (static_cast<unsigned char>(input[j]) & 0xC0) == 0x80) {
            ++j;
        }
        ascii.push_back('?');
        i = j;
    }

    auto digest = engine::Md5::Digest(ascii);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t b : digest) {
        // The high half of each byte goes first, so 0x3F is written as "3F".
        hex += kHex[b >> 4];
        hex += kHex[b & 0x0F];
    }
    return hex;
}

} // namespace game

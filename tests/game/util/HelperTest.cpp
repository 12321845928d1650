/*
 * Tests number parsing, random and rotated vectors, range remapping and MD5 text. ParseFloat and
 * ParseInt throw, and the exception type tells malformed text from a value out of range, while
 * TryParseFloat returns false and sets its result to zero. A comma differs by parser: ParseFloat
 * accepts it between digit groups, TryParseFloat reads it as the decimal point, ParseVector4
 * splits on it and ParseInt rejects it. The random vectors are compared with draws made by hand
 * from the same seed.
 */
#include "game/util/Helper.h"

#include "engine/random/Random.h"
#include "game/util/MathHelper.h"
#include "game/util/ParseErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using game::FormatError;
using game::Helper;
using game::OverflowError;

namespace {

struct FloatCase {
    const char* text;
    float value;
};

TEST(HelperParseFloatTest, AcceptsInvariantNumbers) {
    const FloatCase cases[] = {
        {"1,234.5", 1234.5f},  {"1,234,567", 1234567.0f},
        {" -2.5e1 ", -25.0f},  {"\t+3.75\r\n", 3.75f},
        {".5", 0.5f},          {"7.", 7.0f},
        {"-0.125E+2", -12.5f}, {"2e-3", 0.002f},
        {"0001", 1.0f},        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-50", 0.0f}, // too small rounds to zero rather than failing
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(Helper::ParseFloat(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(HelperParseFloatTest, NamedValues) {
    EXPECT_EQ(Helper::ParseFloat("Infinity"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Helper::ParseFloat(" -Infinity "), -std::numeric_limits<float>::infinity());
    // NaN does not equal itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(Helper::ParseFloat("NaN")));
    // -0 compares equal to 0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(Helper::ParseFloat("-0")));
}

TEST(HelperParseFloatTest, MalformedThrowsFormatError) {
    // Group commas are allowed only after a digit and before the decimal point, so ",5", "1.5,0"
    // and "1,234.5," fail. An exponent needs digits before and after its letter.
    for (const char* text : {"", "   ", "abc", ".", "-", "1.2.3", "1e", "1e+", "e5", ",5", "1 2",
                             "--1", "1.5,0", "0x10", "12abc", "Infinityy", "1,234.5,"}) {
        EXPECT_THROW(Helper::ParseFloat(text), FormatError) << '"' << text << '"';
    }
}

TEST(HelperParseFloatTest, OutOfRangeThrowsOverflowError) {
    // The last one is exactly halfway to 2^128 and rounds up, past the largest float.
    for (const char* text :
         {"1e39", "-3.5e38", "1e99999999999999999999", "340282356779733661637539395458142568448"}) {
        // In the third text the exponent itself is too long for an int. It must still count as
        // overflow and not wrap round to a small number.
        EXPECT_THROW(Helper::ParseFloat(text), OverflowError) << '"' << text << '"';
    }
}

TEST(HelperTryParseFloatTest, CommaIsADecimalPoint) {
    const FloatCase good[] = {
        {"3,75", 3.75f}, {" -2.5e1 ", -25.0f}, {"0,5e1", 5.0f}, {"12", 12.0f}, {",5", 0.5f}};
    for (const FloatCase& c : good) {
        // Starts at a value that none of the cases expect, so a result left unwritten is noticed.
        float result = -1;
        EXPECT_TRUE(Helper::TryParseFloat(c.text, result)) << '"' << c.text << '"';
        EXPECT_EQ(result, c.value) << '"' << c.text << '"';
    }
    // "1,234.5" is valid for ParseFloat but fails here, because the comma makes a second decimal
    // point. "1e39" is well formed but too large, and gives false instead of an exception.
    for (const char* text : {"1,234.5", "abc", "", "1e39", "1,2,3", "--1"}) {
        // Starts at 99 to show that a failed parse overwrites the caller's value with zero.
        float result = 99;
        EXPECT_FALSE(Helper::TryParseFloat(text, result)) << '"' << text << '"';
        EXPECT_EQ(result, 0.0f) << '"' << text << '"';
    }
}

TEST(HelperParseIntTest, AcceptsSignedDecimalWithinRange) {
    struct Case {
        const char* text;
        int value;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. Leading zeros do not count towards overflow.
    const Case cases[] = {{"42", 42},
                          {" \t-17\n", -17},
                          {"+7", 7},
                          {"-0", 0},
                          {"000000000000000123", 123},
                          {"2147483647", 2147483647},
                          {"-2147483648", -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::ParseInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(HelperParseIntTest, Errors) {
    for (const char* text : {"", " ", "-", "1.0", "12a", "1 2", "0x10", "1,000", "+-1"}) {
        EXPECT_THROW(Helper::ParseInt(text), FormatError) << '"' << text << '"';
    }
    // The first two are one past either end of the int range.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        EXPECT_THROW(Helper::ParseInt(text), OverflowError) << '"' << text << '"';
    }
    // Malformed text is a format error even when its digits would overflow.
    EXPECT_THROW(Helper::ParseInt("99999999999x"), FormatError);
}

TEST(HelperParseVector4Test, FourPiecesOrZero) {
    EXPECT_EQ(Helper::ParseVector4("1, 2, 3, 4"), engine::Vec4(1, 2, 3, 4));
    EXPECT_EQ(Helper::ParseVector4("-0.5,1e1,.25,7"), engine::Vec4(-0.5f, 10, 0.25f, 7));
    // The wrong number of pieces gives a zero vector without an exception. With four pieces each
    // one must parse, so the bad or empty piece in the cases below throws.
    for (const char* text : {"1,2,3", "1,2,3,4,5", "", "1"}) {
        EXPECT_EQ(Helper::ParseVector4(text), engine::Vec4()) << '"' << text << '"';
    }
    EXPECT_THROW(Helper::ParseVector4("1,x,3,4"), FormatError);
    EXPECT_THROW(Helper::ParseVector4("1,,3,4"), FormatError);
}

TEST(HelperRandomVectorTest, DrawsComponentsInOrderFromTheGlobalSource) {
    engine::Random::Seed(77);
    // Separate statements fix the order of the draws; C++ does not fix the order in which the
    // arguments of one call are evaluated.
    float x = engine::Random::Range(-2.0f, 3.0f);
    float y = engine::Random::Range(-2.0f, 3.0f);
    float z = engine::Random::Range(-2.0f, 3.0f);
    engine::Random::Seed(77);
    EXPECT_EQ(Helper::RandVector3(-2.0f, 3.0f), engine::Vec3(x, y, z));
    engine::Random::Seed(77);
    // The two-component vector takes the first two draws of the same sequence.
    EXPECT_EQ(Helper::RandVector2(-2.0f, 3.0f), engine::Vec2(x, y));
}

TEST(HelperRotateTest, RotatesCounterClockwise) {
    struct Case {
        engine::Vec2 in;
        float degrees;
        engine::Vec2 out;
    };
    const Case cases[] = {{{1, 0}, 90, {0, 1}},   {{0, 1}, 90, {-1, 0}},
                          {{1, 0}, -90, {0, -1}}, {{2, 3}, 180, {-2, -3}},
                          {{2, 3}, 360, {2, 3}},  {{1, 0}, 45, {std::sqrt(0.5f), std::sqrt(0.5f)}}};
    for (const Case& c : cases) {
        engine::Vec2 r = Helper::Rotate(c.in, c.degrees);
        // Sine and cosine of an angle converted to radians are not exact, so a quarter turn may
        // leave a tiny remainder where 0 is expected.
        EXPECT_NEAR(r.x, c.out.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(r.y, c.out.y, 1e-5f) << c.degrees;
    }
}

TEST(HelperRemapTest, BothRemapsAgreeOnTheBasicCase) {
    // 5 is half way from 0 to 10, so the result is half way from 100 to 200.
    EXPECT_EQ(Helper::ReMap(5, 0, 10, 100, 200), 150.0f);
    EXPECT_EQ(game::MathHelper::Remap(5, 0, 10, 100, 200), 150.0f);
    // Descending target and extrapolation outside the source range.
    EXPECT_EQ(Helper::ReMap(15, 0, 10, 0, -100), -150.0f);
    // -5 lies half a range below the start, so the result is 100 - 50 = 50; it is not clamped to
    // 100.
    EXPECT_EQ(game::MathHelper::Remap(-5, 0, 10, 100, 200), 50.0f);
}

TEST(HelperRemapTest, EqualSourceBoundsFollowFloatRules) {
    // Equal bounds make the divisor zero: 4 / 0 gives infinity, and 0 / 0 gives NaN. Neither
    // function guards against this, so a caller must expect such results.
    EXPECT_TRUE(std::isinf(Helper::ReMap(5, 1, 1, 0, 10)));
    EXPECT_TRUE(std::isnan(Helper::ReMap(1, 1, 1, 0, 10)));
    EXPECT_TRUE(std::isinf(game::MathHelper::Remap(5, 1, 1, 0, 10)));
    EXPECT_TRUE(std::isnan(game::MathHelper::Remap(1, 1, 1, 0, 10)));
}

TEST(HelperCreateMd5Test, UpperCaseHexOfAsciiBytes) {
    EXPECT_EQ(Helper::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Helper::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(HelperCreateMd5Test, EachNonAsciiCodePointBecomesOneQuestionMark) {
    const std::string questionMark = "D1457B72C3FB323A2671125AEF3EAB5D"; // MD5 of "?"
    EXPECT_EQ(Helper::CreateMD5("?"), questionMark);
    EXPECT_EQ(Helper::CreateMD5("\xC3\xA9"), questionMark);         // 2-byte sequence
    EXPECT_EQ(Helper::CreateMD5("\xE2\x82\xAC"), questionMark);     // 3-byte sequence
    EXPECT_EQ(Helper::CreateMD5("\xF0\x9F\x98\x80"), questionMark); // 4-byte sequence
    EXPECT_EQ(Helper::CreateMD5("\x80"), questionMark);             // stray continuation byte
    // The literal is split because a hex escape takes in as many hex digits as follow, and the b
    // would become part of it.
    EXPECT_EQ(Helper::CreateMD5("a\xE2\x82\xAC"
                                "b"),
              "0166D849F21A9D699D896EA2A79A375F"); // MD5 of "a?b"
    // Four bytes but two code points, so the digest is that of two question marks, not four.
    EXPECT_EQ(Helper::CreateMD5("\xC3\xA9\xC3\xA9"),
              "EA03FCB8C47822BCE772CF6C07D0EBBB"); // MD5 of "??"
}

} // namespace

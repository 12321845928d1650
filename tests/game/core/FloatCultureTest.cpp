#include "game/core/FloatCulture.h"

#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>

namespace game {
namespace {

// Puts the process's C and C++ locales back after each test.
class FloatCultureTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCpp_ = std::locale();
        savedC_ = std::setlocale(LC_ALL, nullptr);
    }
    void TearDown() override {
        std::locale::global(savedCpp_);
        std::setlocale(LC_ALL, savedC_.c_str());
    }

    static std::string CCategory(int category) { return std::setlocale(category, nullptr); }

    // What the process does with numbers now, through the C++ and the C library.
    static void ExpectPointNumbers() {
        std::ostringstream out;
        out << 1234.5;
        EXPECT_EQ(out.str(), "1234.5");
        std::istringstream in("2.5");
        double read = 0;
        in >> read;
        EXPECT_EQ(read, 2.5);

        const char* text = "2.5";
        char* end = nullptr;
        EXPECT_EQ(std::strtod(text, &end), 2.5);
        EXPECT_EQ(end, text + 3);
        char printed[32];
        std::snprintf(printed, sizeof printed, "%.1f", 1234.5);
        EXPECT_STREQ(printed, "1234.5");
    }

private:
    std::locale savedCpp_;
    std::string savedC_;
};

TEST_F(FloatCultureTest, ApplyGivesPointNumbers) {
    FloatCulture::Apply();
    ExpectPointNumbers();
    EXPECT_EQ(CCategory(LC_NUMERIC), "C");
}

TEST_F(FloatCultureTest, ApplyUndoesADecimalComma) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    std::locale::global(std::locale("de_DE.UTF-8"));
    std::ostringstream before;
    before << 1234.5;
    ASSERT_EQ(before.str(), "1.234,5");
    ASSERT_EQ(std::strtod("2,5", nullptr), 2.5);

    FloatCulture::Apply();
    ExpectPointNumbers();
    // Only numbers change: money and character handling stay German.
    EXPECT_EQ(std::use_facet<std::moneypunct<char>>(std::locale()).decimal_point(), ',');
    EXPECT_EQ(CCategory(LC_CTYPE), "de_DE.UTF-8");
    EXPECT_EQ(CCategory(LC_MONETARY), "de_DE.UTF-8");
}

// A decimal comma made in the program, so the C++ side is checked on machines that have no
// language locales installed.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

struct SemicolonMoney : std::moneypunct<char> {
    char do_decimal_point() const override { return ';'; }
};

TEST_F(FloatCultureTest, ApplyUndoesADecimalCommaInTheCppLocale) {
    std::locale::global(
        std::locale(std::locale(std::locale::classic(), new CommaNumbers), new SemicolonMoney));
    std::ostringstream before;
    before << 1234.5;
    ASSERT_EQ(before.str(), "1.234,5");

    FloatCulture::Apply();
    ExpectPointNumbers();
    // Only the number facets are replaced.
    EXPECT_EQ(std::use_facet<std::moneypunct<char>>(std::locale()).decimal_point(), ';');
}

TEST_F(FloatCultureTest, ApplyKeepsTheOtherCategoriesOfTheCLocale) {
    // Always installed, unlike the language locales.
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale on this machine";
    FloatCulture::Apply();
    EXPECT_EQ(CCategory(LC_CTYPE), "C.UTF-8");
    EXPECT_EQ(CCategory(LC_NUMERIC), "C");
    ExpectPointNumbers();
}

TEST_F(FloatCultureTest, TheComponentAppliesItWhenCreated) {
    if (!std::setlocale(LC_NUMERIC, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale on this machine";
    engine::Runtime rt;
    rt.GetScene().CreateObject("x")->AddComponent<FloatCulture>();
    EXPECT_EQ(CCategory(LC_NUMERIC), "C");
    ExpectPointNumbers();
}

} // namespace
} // namespace game

/*
 * Checks how numbers become text and are read back. Reals are written with up to 15 significant
 * digits, plainly from 1E-4 up to but not including 1E15 and with an exponent outside that range.
 * The reader accepts some looser spellings but refuses text that is not wholly one finite number.
 * Integers are held to the 32-bit range.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "model/number_text.h"

namespace ampelora {
namespace {

struct RealCase {
    double value;
    const char* text;
};

// The file's own examples, then the rounding boundaries.
constexpr RealCase kRealCases[] = {
    {0.5, "0.5"},
    {1, "1"},
    {10, "10"},
    {1e-4, "0.0001"},
    {1.0 / 3.0, "0.333333333333333"},
    {-2.5, "-2.5"},
    {1e20, "1E20"},
    {4e20, "4E20"},
    {1e-8, "1E-8"},
    {5e-5, "5E-5"},
    {1.5e-7, "1.5E-7"},
    {1e15, "1E15"},
    {999999999999999.5, "1E15"},
    {999999999999999.0, "999999999999999"},
    {0.000099999999999999995, "0.0001"},
    {0.00009999999999999, "9.999999999999E-5"},
    {123456789012345.6, "123456789012346"},
    {100000000000000.0, "100000000000000"},
    {1.5e15, "1.5E15"},
    {0.00012, "0.00012"},
    {-0.001, "-0.001"},
    {0.1 + 0.2, "0.3"},
    {1e-50, "1E-50"},
    {1e75, "1E75"},
    {-1e-80, "-1E-80"},
    {123.456, "123.456"},
    {9843250, "9843250"},
    {2.0 / 3.0, "0.666666666666667"},
    {4.94065645841247e-324, "4.94065645841247E-324"},
    {DBL_MAX, "1.79769313486231E308"},
    {-DBL_MAX, "-1.79769313486231E308"},
    {0.0, "0"},
    {-0.0, "0"},
};

// The second text is compared instead of the two doubles, because 15 digits cannot hold each
// double exactly: 1.0 / 3.0 reads back as 0.333333333333333, which is a slightly different value
// but gives the same text.
TEST(NumberText, FormatsAndReadsBackEveryCase) {
    for (const auto& [value, text] : kRealCases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(format_real15(value), text);
        const auto back = parse_file_real(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(format_real15(*back), text);
    }
}

TEST(NumberText, NonFiniteValuesGiveTextsThatReadBack) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(format_real15(std::numeric_limits<double>::quiet_NaN()), "0");
    // Rounding DBL_MAX to 15 digits in the usual way would end in 232E308, which is above DBL_MAX
    // and would overflow on reading. The text ends in 231E308 so that it can be read back.
    EXPECT_EQ(format_real15(inf), "1.79769313486231E308");
    EXPECT_EQ(format_real15(-inf), "-1.79769313486231E308");
    EXPECT_TRUE(parse_file_real(format_real15(inf)).has_value());
    EXPECT_TRUE(parse_file_real(format_real15(-inf)).has_value());
}

// Random doubles over the whole range: the text has the general form, reads
// back within 15 digits, and writing the value read gives the same text.
TEST(NumberText, RandomValuesKeepTheFormAndRoundTrip) {
    // The fixed seed gives the same values on each run of a build, so a failure can be repeated.
    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The low end reaches into the subnormal numbers, and the high end keeps the product below
    // 1E308, inside the range of a double.
    std::uniform_int_distribution<int> exponent(-320, 307);
    std::uniform_int_distribution<int> sign(0, 1);
    for (int i = 0; i < 20000; ++i) {
        double x = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (i % 3 == 0) x = std::round(x * 1e6) / 1e6;  // short fractions too
        if (sign(rng)) x = -x;
        const std::string s = format_real15(x);
        SCOPED_TRACE(s);
        const auto back = parse_file_real(s);
        ASSERT_TRUE(back.has_value());
        // Half a unit in the fifteenth digit is at most 5e-15 of the value, reached when the first
        // digit is 1. Subnormal numbers have too few bits for that bound, so they are left out.
        if (std::fabs(x) >= DBL_MIN) {
            EXPECT_LE(std::fabs(*back - x), 5e-15 * std::fabs(x));
        }
        EXPECT_EQ(format_real15(*back), s);

        const std::size_t e = s.find('E');
        // Without an exponent, e is npos and the whole text is taken as the mantissa.
        const std::string mant = s.substr(0, e);
        EXPECT_EQ(s.find_first_of("+e "), std::string::npos);
        if (mant.find('.') != std::string::npos) {
            EXPECT_NE(mant.back(), '0');
        }
        EXPECT_NE(mant.back(), '.');
        const std::size_t digits = std::count_if(mant.begin(), mant.end(), ::isdigit);
        if (e == std::string::npos) {
            // The limits are tested on the value read back, since rounding can carry across them:
            // 999999999999999.5 is written as 1E15.
            const double a = std::fabs(*back);
            EXPECT_TRUE(a == 0 || (a >= 1e-4 && a < 1e15));
        } else {
            const std::string ex = s.substr(e + 1);
            const std::string exd = ex[0] == '-' ? ex.substr(1) : ex;
            EXPECT_NE(exd[0], '0');
            // Digits are counted only in this branch, because plain notation may add leading zeros
            // that are not significant.
            EXPECT_LE(digits, 15u);
            const double a = std::fabs(*back);
            EXPECT_TRUE(a < 1e-4 || a >= 1e15);
        }
    }
}

TEST(NumberText, ReadsLenientFormsAndRefusesTheRest) {
    const std::pair<const char*, double> accepted[] = {
        {"1e20", 1e20}, {"1E+20", 1e20}, {"2.5e-3", 2.5e-3}, {" 2.5\t", 2.5},
        {"+3", 3},      {"-0", 0},       {"5.", 5},          {".5", 0.5},
    };
    for (const auto& [text, value] : accepted) EXPECT_EQ(parse_file_real(text), value) << text;

    // Numbers beyond the range of a double are refused too, both too large (1e400) and too small
    // (1e-400), and are not turned into infinity or zero.
    const char* refused[] = {"",    " ",   "nan",  "NaN", "inf",   "-inf", "infinity", "1e400",
                             "-1e999", "1e-400", "1.5x", "1,5", "0x10", "--1",  "+-1",      "++1",
                             "1e",  "e5",  ".",    "1 2", "+",     "-",    "1.5E2.5"};
    for (const char* text : refused) EXPECT_FALSE(parse_file_real(text).has_value()) << '"' << text << '"';
}

TEST(NumberText, IntegersStayInsideThirtyTwoBits) {
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    const std::pair<const char*, int> accepted[] = {
        {"0", 0}, {"-37", -37}, {"9843250", 9843250}, {" 12 ", 12}, {"+7", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"007", 7},
    };
    for (const auto& [text, value] : accepted) EXPECT_EQ(parse_file_int(text), value) << text;

    const char* refused[] = {"",    "-",   "+",   "2147483648", "-2147483649", "99999999999999999999",
                             "1.0", "1e3", "0x1", "12a",        "--1",         "+-1", "1 2", "nan"};
    for (const char* text : refused) EXPECT_FALSE(parse_file_int(text).has_value()) << '"' << text << '"';

    EXPECT_EQ(format_int(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(format_int(0), "0");
}

}  // namespace
}  // namespace ampelora

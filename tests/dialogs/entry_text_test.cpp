/*
 * Runs the readers of typed numbers and the short number format over fixed texts and values. Both
 * readers return an optional, so a refused text shows up as an empty value and cannot be mistaken
 * for a typed 0. The formatter is checked on both sides of its change to exponent form.
 */
#include "dialogs/entry_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace ampelora {
namespace {

struct RealCase {
    const char* text;
    std::optional<double> value;
};

TEST(EntryText, RealsFollowTheDecimalForm) {
    const RealCase cases[] = {
        {"1.5", 1.5},       {"  -12  ", -12},   {"+3", 3},          {"1e3", 1000},      {"2.5E-3", 0.0025},
        {"7e+2", 700},      {"0", 0},           {"-0.1", -0.1},     {"5.", 5},          {"1.7E-8", 1.7e-8},
        {"", std::nullopt}, {"   ", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"1,5", std::nullopt}, {".5", 0.5}, {" -.25 ", -0.25}, {"+.5e1", 5},
        {".", std::nullopt}, {"-.", std::nullopt}, {".e3", std::nullopt}, {"+.", std::nullopt}, {"1e", std::nullopt}, {"e3", std::nullopt},
        {"1e-400", 0.0}, {"0.5e-330", 0.0}, {"1.2.3", std::nullopt}, {"--1", std::nullopt}, {"- 1", std::nullopt}, {"1e400", std::nullopt},
        {"0x10", std::nullopt}, {"\t1", std::nullopt}, {"abc", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const RealCase& c : cases) {
        // Comparing whole optionals covers both outcomes with one check. Underflow and overflow
        // differ: 1e-400 is accepted as 0, while 1e400 is refused.
        EXPECT_EQ(read_real_entry(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(EntryText, WholeNumbersAreASignAndDigits) {
    EXPECT_EQ(read_whole_entry("4"), 4);
    EXPECT_EQ(read_whole_entry("-1"), -1);
    EXPECT_EQ(read_whole_entry("+12"), 12);
    EXPECT_EQ(read_whole_entry(" 3 "), 3);
    EXPECT_EQ(read_whole_entry("  -2"), -2);
    // 99999999999 has only digits but is too large for a 32-bit int. " - 4" fails because the sign
    // must touch its digits.
    for (const char* bad : {"", "  ", "2.5", "1e2", "-", "+", " - 4", "4 4", "99999999999", "four", "\t4"})
        EXPECT_FALSE(read_whole_entry(bad).has_value()) << '"' << bad << '"';
}

TEST(EntryText, ReadoutFormKeepsFourDigits) {
    // Four significant digits, not four decimals: 12.3456 gives 12.35 and 12346 gives 1.235e+04.
    const std::pair<double, const char*> cases[] = {{10, "10"},           {2.5, "2.5"},         {12.3456, "12.35"},
                                                    {0.0001234, "0.0001234"}, {0.000015, "1.5e-05"}, {12346, "1.235e+04"},
                                                    {6, "6"}};
    for (const auto& [x, text] : cases) EXPECT_EQ(format_readout4(x), text) << x;
}

}  // namespace
}  // namespace ampelora

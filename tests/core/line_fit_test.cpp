/*
 * Tests the least-squares line and its description in words. fit_line takes two columns and
 * returns either a line with its errors or a reason for refusing; describe_fit turns a line, the
 * two quantities and their decimals into an equation, an error text and a hint. The text cases
 * build LineFit values by hand, so they do not depend on fit_line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/fit_text.h"
#include "solver/line_fit.h"

namespace ampelora {
namespace {

TEST(LineFit, PointsOnALineGiveItExactly) {
    const std::vector<double> x{0.1, 0.2, 0.3, 0.4};
    std::vector<double> y;
    for (double v : x) y.push_back(2.5 * v - 0.75);
    const FitResult r = fit_line(x, y);
    ASSERT_EQ(r.refusal, FitRefusal::None);
    EXPECT_NEAR(r.line.slope, 2.5, 1e-12);
    EXPECT_NEAR(r.line.intercept, -0.75, 1e-12);
    // The errors are optional and may be read here because four points leave 4 - 2 = 2 degrees of
    // freedom.
    EXPECT_NEAR(*r.line.slope_error, 0, 1e-12);
    EXPECT_NEAR(*r.line.intercept_error, 0, 1e-12);
    EXPECT_NEAR(r.line.r_squared, 1, 1e-12);
    EXPECT_EQ(r.line.points, 4);
}

// Both means are 1.5, so the slope is 4.8 / 5 = 0.96 and the intercept 1.5 - 0.96 * 1.5 = 0.06.
TEST(LineFit, StandardErrorsOfAKnownScatter) {
    // Worked by hand: Sxx = 5, Sxy = 4.8, Syy = 4.64.
    const std::vector<double> x{0, 1, 2, 3}, y{0.1, 0.9, 2.1, 2.9};
    const FitResult r = fit_line(x, y);
    ASSERT_EQ(r.refusal, FitRefusal::None);
    EXPECT_NEAR(r.line.slope, 0.96, 1e-12);
    EXPECT_NEAR(r.line.intercept, 0.06, 1e-12);
    // Residuals 0.04, -0.12, 0.12, -0.04: sum of squares 0.032, s² = 0.016.
    EXPECT_NEAR(*r.line.slope_error, std::sqrt(0.016 / 5), 1e-12);
    // The variance of the intercept is s² * (1/n + mean² / Sxx), here with 1/4 and 1.5² = 2.25.
    EXPECT_NEAR(*r.line.intercept_error, std::sqrt(0.016 * (0.25 + 2.25 / 5)), 1e-12);
    EXPECT_NEAR(r.line.r_squared, 1 - 0.032 / 4.64, 1e-12);
}

TEST(LineFit, Refusals) {
    const std::vector<double> one{1.0}, none{};
    EXPECT_EQ(fit_line(none, none).refusal, FitRefusal::TooFewPoints);
    EXPECT_EQ(fit_line(one, one).refusal, FitRefusal::TooFewPoints);
    // A column of equal x, however its mean rounds.
    const std::vector<double> x{0.1, 0.1, 0.1}, y{1, 2, 3};
    // Adding 0.1 three times gives slightly more than 0.3 in binary, so the mean can miss 0.1 and
    // the squared deviations need not sum to exactly zero. A test for zero alone would let this
    // column through.
    EXPECT_EQ(fit_line(x, y).refusal, FitRefusal::VerticalColumn);
}

// With n - 2 = 0 degrees of freedom the scatter cannot be estimated, so the errors stay unset
// rather than reading as zero.
TEST(LineFit, TwoPointsHaveNoErrors) {
    const std::vector<double> x{1, 2}, y{3, 5};
    const FitResult r = fit_line(x, y);
    ASSERT_EQ(r.refusal, FitRefusal::None);
    EXPECT_DOUBLE_EQ(r.line.slope, 2);
    EXPECT_FALSE(r.line.slope_error);
    EXPECT_FALSE(r.line.intercept_error);
}

// One fit in words; a null text is not what the case is about.
struct FitTextCase {
    const char* what;
    LineFit fit;
    Quantity x, y;
    // Decimals of the readings in each column; -1 means unknown, and the intercept then gets three
    // significant digits, as in 0.00100.
    int x_decimals, y_decimals;
    const char* equation;
    const char* errors;
    // An empty string is a check too: it demands that no hint is given, while nullptr skips the
    // comparison.
    const char* hint;
};

// The fit lists slope, intercept, their errors, R² and the number of points. In the pair with
// intercept -0.0541, two standard errors are 0.046. One step of 0.01 A shifts the line by 10.217 *
// 0.01 = 0.102 V, which covers the intercept; a step of 0.001 A shifts it by only 0.0102 V, which
// does not. The equations use the typographic minus sign, the error texts a plain hyphen.
const FitTextCase kFitTexts[] = {
    {"Ohm's law through the origin", {4.9812, 0.0123, 0.021, 0.0088, 0.99984, 0}, Quantity::Current,
     Quantity::Voltage, 2, 2, "U = 4.98 Ω · I + 0.01 V", "斜率 4.98 ± 0.021 Ω，截距 0.01 ± 0.0088 V，R² = 0.9998",
     "图线过原点：U 与 I 成正比，斜率即电阻 R = 4.98 Ω"},
    // Eleven readings of a 10 ohm resistor to 0.01 A and 0.01 V: the
    // intercept is more than two standard errors off, but within the line's
    // shift by one step of the current readings.
    {"an intercept within one reading step", {10.217, -0.0541, 0.128, 0.023, 0.9995, 11}, Quantity::Current,
     Quantity::Voltage, 2, 2, nullptr, nullptr, "图线过原点：U 与 I 成正比，斜率即电阻 R = 10.2 Ω"},
    {"the same intercept beyond a finer step", {10.217, -0.0541, 0.128, 0.023, 0.9995, 11}, Quantity::Current,
     Quantity::Voltage, 3, 3, nullptr, nullptr, ""},
    {"a source gives emf and internal resistance", {-1.004, 2.996, 0.01, 0.003, 0.999, 0}, Quantity::Current,
     Quantity::Voltage, 2, 2, "U = −1.00 Ω · I + 3.00 V", nullptr,
     "电源的 U–I 图线：纵轴截距即电动势 E = 3.00 V，斜率的绝对值即内阻 r = 1.00 Ω"},
    // Points exactly on the line leave errors at the rounding noise.
    {"errors at the rounding noise", {-1.004, 2.996, 1.1e-16, 4.2e-16, 0.999, 0}, Quantity::Current,
     Quantity::Voltage, 2, 2, nullptr, "斜率 -1.00 ± 0 Ω，截距 3.00 ± 0 V，R² = 0.9990", nullptr},
    {"I over U far from the origin", {0.1996, -0.5, {}, {}, 0, 0}, Quantity::Voltage, Quantity::Current, 2, 2,
     "I = 0.200 A/V · U − 0.50 A", nullptr, ""},
    {"I over U through the origin", {0.1996, 0.001, {}, {}, 0, 0}, Quantity::Voltage, Quantity::Current, 2, 2,
     nullptr, nullptr, "图线过原点：I 与 U 成正比，斜率的倒数即电阻 R = 5.01 Ω"},
    // An intercept that rounds to zero has no minus sign.
    {"U over the slider position", {9.996, -0.001, {}, {}, 0, 0}, Quantity::SliderPosition, Quantity::Voltage, 2, 2,
     "U = 10.0 V · x + 0.00 V", nullptr, nullptr},
    {"equal units, digits unknown", {9.996, -0.001, {}, {}, 0, 0}, Quantity::Voltage, Quantity::Voltage, -1, -1,
     "U = 10.0 · U − 0.00100 V", nullptr, nullptr},
};

TEST(FitText, DescribesTheLine) {
    for (const FitTextCase& c : kFitTexts) {
        SCOPED_TRACE(c.what);
        const FitText t = describe_fit(c.fit, c.x, c.y, c.x_decimals, c.y_decimals);
        if (c.equation) {
            EXPECT_EQ(t.equation, c.equation);
        }
        if (c.errors) {
            EXPECT_EQ(t.errors, c.errors);
        }
        if (c.hint) {
            EXPECT_EQ(t.hint, c.hint);
        }
    }
}

TEST(FitText, TwoPointsSayTheyHaveNoErrors) {
    // Two points with unset errors; the error text must say so instead of printing numbers.
    const LineFit f{0.1996, -0.5, {}, {}, 0, 2};
    EXPECT_NE(describe_fit(f, Quantity::Voltage, Quantity::Current, 2, 2).errors.find("只有两个点"), std::string::npos);
}

// Rounding can add a digit before the point: 9.996 becomes 10.0, not 10.00. 1234 keeps all four
// digits, and 0, which has no leading digit to count from, reads 0.00.
TEST(FitText, ThreeDigits) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{4.976, "4.98"}, {10.02, "10.0"}, {9.996, "10.0"}, {0.04981, "0.0498"}, {1234, "1234"},
                 {-1.004, "-1.00"}, {0, "0.00"}};
    for (const auto& c : cases) EXPECT_EQ(three_digits(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace ampelora

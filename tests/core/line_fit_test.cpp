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
    EXPECT_NEAR(*r.line.slope_error, 0, 1e-12);
    EXPECT_NEAR(*r.line.intercept_error, 0, 1e-12);
    EXPECT_NEAR(r.line.r_squared, 1, 1e-12);
    EXPECT_EQ(r.line.points, 4);
}

TEST(LineFit, StandardErrorsOfAKnownScatter) {
    // Worked by hand: Sxx = 5, Sxy = 4.8, Syy = 4.64.
    const std::vector<double> x{0, 1, 2, 3}, y{0.1, 0.9, 2.1, 2.9};
    const FitResult r = fit_line(x, y);
    ASSERT_EQ(r.refusal, FitRefusal::None);
    EXPECT_NEAR(r.line.slope, 0.96, 1e-12);
    EXPECT_NEAR(r.line.intercept, 0.06, 1e-12);
    // Residuals 0.04, -0.12, 0.12, -0.04: sum of squares 0.032, s² = 0.016.
    EXPECT_NEAR(*r.line.slope_error, std::sqrt(0.016 / 5), 1e-12);
    EXPECT_NEAR(*r.line.intercept_error, std::sqrt(0.016 * (0.25 + 2.25 / 5)), 1e-12);
    EXPECT_NEAR(r.line.r_squared, 1 - 0.032 / 4.64, 1e-12);
}

TEST(LineFit, Refusals) {
    const std::vector<double> one{1.0}, none{};
    EXPECT_EQ(fit_line(none, none).refusal, FitRefusal::TooFewPoints);
    EXPECT_EQ(fit_line(one, one).refusal, FitRefusal::TooFewPoints);
    // A column of equal x, however its mean rounds.
    const std::vector<double> x{0.1, 0.1, 0.1}, y{1, 2, 3};
    EXPECT_EQ(fit_line(x, y).refusal, FitRefusal::VerticalColumn);
}

TEST(LineFit, TwoPointsHaveNoErrors) {
    const std::vector<double> x{1, 2}, y{3, 5};
    const FitResult r = fit_line(x, y);
    ASSERT_EQ(r.refusal, FitRefusal::None);
    EXPECT_DOUBLE_EQ(r.line.slope, 2);
    EXPECT_FALSE(r.line.slope_error);
    EXPECT_FALSE(r.line.intercept_error);
}

TEST(FitText, OhmsLawThroughTheOrigin) {
    LineFit f;
    f.slope = 4.9812;
    f.intercept = 0.0123;
    f.slope_error = 0.021;
    f.intercept_error = 0.0088;
    f.r_squared = 0.99984;
    const FitText t = describe_fit(f, Quantity::Current, Quantity::Voltage, 2, 2);
    EXPECT_EQ(t.equation, "U = 4.98 Ω · I + 0.01 V");
    EXPECT_EQ(t.errors, "斜率 4.98 ± 0.021 Ω，截距 0.01 ± 0.0088 V，R² = 0.9998");
    EXPECT_EQ(t.hint, "图线过原点：U 与 I 成正比，斜率即电阻 R = 4.98 Ω");

    // Eleven readings of a 10 ohm resistor to 0.01 A and 0.01 V: the
    // intercept is more than two standard errors off, but within the line's
    // shift by one step of the current readings.
    f = LineFit{10.217, -0.0541, 0.128, 0.023, 0.9995, 11};
    EXPECT_EQ(describe_fit(f, Quantity::Current, Quantity::Voltage, 2, 2).hint,
              "图线过原点：U 与 I 成正比，斜率即电阻 R = 10.2 Ω");
    EXPECT_EQ(describe_fit(f, Quantity::Current, Quantity::Voltage, 3, 3).hint, "");
}

TEST(FitText, ASourceGivesEmfAndInternalResistance) {
    LineFit f;
    f.slope = -1.004;
    f.intercept = 2.996;
    f.slope_error = 0.01;
    f.intercept_error = 0.003;
    f.r_squared = 0.999;
    const FitText t = describe_fit(f, Quantity::Current, Quantity::Voltage, 2, 2);
    EXPECT_EQ(t.equation, "U = −1.00 Ω · I + 3.00 V");
    EXPECT_EQ(t.hint, "电源的 U–I 图线：纵轴截距即电动势 E = 3.00 V，斜率的绝对值即内阻 r = 1.00 Ω");

    // Points exactly on the line leave errors at the rounding noise.
    f.slope_error = 1.1e-16;
    f.intercept_error = 4.2e-16;
    EXPECT_EQ(describe_fit(f, Quantity::Current, Quantity::Voltage, 2, 2).errors,
              "斜率 -1.00 ± 0 Ω，截距 3.00 ± 0 V，R² = 0.9990");
}

TEST(FitText, OtherPairsAndSigns) {
    LineFit f;
    f.slope = 0.1996;
    f.intercept = -0.5;
    const FitText iu = describe_fit(f, Quantity::Voltage, Quantity::Current, 2, 2);
    EXPECT_EQ(iu.equation, "I = 0.200 A/V · U − 0.50 A");
    EXPECT_EQ(iu.hint, "");  // far from the origin
    EXPECT_NE(iu.errors.find("只有两个点"), std::string::npos);
    f.intercept = 0.001;
    EXPECT_EQ(describe_fit(f, Quantity::Voltage, Quantity::Current, 2, 2).hint,
              "图线过原点：I 与 U 成正比，斜率的倒数即电阻 R = 5.01 Ω");
    f.slope = 9.996;
    f.intercept = -0.001;  // rounds to zero: no minus sign
    EXPECT_EQ(describe_fit(f, Quantity::SliderPosition, Quantity::Voltage, 2, 2).equation, "U = 10.0 V · x + 0.00 V");
    EXPECT_EQ(describe_fit(f, Quantity::Voltage, Quantity::Voltage, -1, -1).equation, "U = 10.0 · U − 0.00100 V");
}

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

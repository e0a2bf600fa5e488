/*
 * Turns a fitted line into display text: an equation with units, the coefficients with their
 * errors, and a hint on what the line means physically. Numbers pass through one rounding helper,
 * except where the readings' own decimal count sets the digits. The hint depends on the pair of
 * quantities, the slope's sign and whether the intercept is indistinguishable from zero.
 */
#include "solver/fit_text.h"

#include <cmath>

#include "solver/meter_readings.h"

namespace ampelora {

namespace {

constexpr char kMinus[] = "−";

std::string significant(double value, int digits) {
    // Zero has no logarithm, and a non-finite one could not be converted to int, so both skip the
    // magnitude step.
    if (value == 0 || !std::isfinite(value)) return fixed_text(value, digits - 1);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    int decimals = digits - 1 - magnitude;
    // Rounding may carry into the next power of ten: 9.996 -> 10.0.
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (std::floor(std::log10(std::fabs(rounded))) > magnitude) --decimals;
    // Digits before the point are never rounded away: 1234 at three digits gives decimals = -1,
    // which is clamped to 0.
    return fixed_text(value, decimals < 0 ? 0 : decimals);
}

std::string with_unit(const std::string& number, std::string_view unit) {
    return unit.empty() ? number : number + " " + std::string(unit);
}

// Drops the sign, so a caller that needs it must add it.
std::string magnitude_text(double value, int decimals) {
    return decimals >= 0 ? fixed_text(std::fabs(value), decimals) : three_digits(std::fabs(value));
}

// An unknown digit count gives 0, which adds nothing to the tolerance in through_origin.
double step(int decimals) { return decimals >= 0 ? std::pow(10.0, -decimals) : 0; }

// Within two standard errors, or within what one step of the readings in
// either direction moves the line.
bool through_origin(const LineFit& f, int x_decimals, int y_decimals) {
    // An x step shifts the line vertically by slope times that step: with two decimals on both
    // axes and slope 5, the tolerance is 0.01 + 5 * 0.01 = 0.06.
    double tolerance = step(y_decimals) + std::fabs(f.slope) * step(x_decimals);
    if (f.intercept_error) tolerance = std::max(tolerance, 2 * *f.intercept_error);
    return std::fabs(f.intercept) <= tolerance;
}

}  // namespace

std::string three_digits(double value) { return significant(value, 3); }

std::string slope_unit(Quantity x, Quantity y) {
    const std::string_view ux = quantity_info(x).unit, uy = quantity_info(y).unit;
    if (ux == uy) return "";
    if (uy == "V" && ux == "A") return "Ω";
    if (ux.empty()) return std::string(uy);
    return (uy.empty() ? std::string("1") : std::string(uy)) + "/" + std::string(ux);
}

FitText describe_fit(const LineFit& f, Quantity x, Quantity y, int x_decimals, int y_decimals) {
    const QuantityInfo& qx = quantity_info(x);
    const QuantityInfo& qy = quantity_info(y);
    const std::string su = slope_unit(x, y);
    FitText t;

    std::string slope = three_digits(f.slope);
    if (slope.front() == '-') slope = kMinus + slope.substr(1);
    const std::string b = magnitude_text(f.intercept, y_decimals);
    // An intercept that rounds to zero loses its minus: -0.004 at two decimals is "0.00" and is
    // shown with a plus.
    const bool b_negative = f.intercept < 0 && b.find_first_not_of("0.") != std::string::npos;
    t.equation = std::string(qy.symbol) + " = " + with_unit(slope, su) + " · " + std::string(qx.symbol) +
                 (b_negative ? " − " : " + ") + with_unit(b, qy.unit);

    // An error at the rounding noise of the value is none.
    auto error = [](const std::optional<double>& e, double of) {
        if (!e) return std::string();
        // The + 1 keeps the threshold at 1e-9 or more even when the value itself is 0.
        return " ± " + (*e <= 1e-9 * (std::fabs(of) + 1) ? std::string("0") : significant(*e, 2));
    };
    t.errors = "斜率 " + with_unit(three_digits(f.slope) + error(f.slope_error, f.slope), su) + "，截距 " +
               with_unit((b_negative ? "-" : "") + b + error(f.intercept_error, f.intercept), qy.unit) +
               "，R² = " + fixed_text(f.r_squared, 4);
    if (!f.slope_error) t.errors += "（只有两个点，无法估计误差）";

    const bool u_of_i = x == Quantity::Current && (y == Quantity::Voltage || y == Quantity::Emf);
    const bool i_of_u = x == Quantity::Voltage && y == Quantity::Current;
    if (u_of_i && f.slope < 0) {
        t.hint = "电源的 U–I 图线：纵轴截距即电动势 E = " + with_unit(magnitude_text(f.intercept, y_decimals), "V") +
                 "，斜率的绝对值即内阻 r = " + with_unit(three_digits(-f.slope), "Ω");
    } else if (u_of_i && f.slope > 0 && through_origin(f, x_decimals, y_decimals)) {
        t.hint = "图线过原点：U 与 I 成正比，斜率即电阻 R = " + with_unit(three_digits(f.slope), "Ω");
    } else if (i_of_u && f.slope > 0 && through_origin(f, x_decimals, y_decimals)) {
        // The slope is A/V here, so it is inverted: 0.2 gives 5.00 Ω. The slope > 0 test also
        // rules out division by zero.
        t.hint = "图线过原点：I 与 U 成正比，斜率的倒数即电阻 R = " + with_unit(three_digits(1 / f.slope), "Ω");
    }
    return t;
}

}  // namespace ampelora

/*
 * Gets slope and intercept from sums of deviations about the means, then passes over the points
 * again for the residual behind r_squared and the standard errors.
 */
#include "solver/line_fit.h"

#include <algorithm>
#include <cmath>

namespace ampelora {

FitResult fit_line(std::span<const double> x, std::span<const double> y) {
    FitResult result;
    // With spans of unequal length, the surplus values of the longer one are ignored.
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2) {
        result.refusal = FitRefusal::TooFewPoints;
        return result;
    }
    // Equal x values: their mean need not equal them exactly, so they are
    // compared directly.
    const auto [lo, hi] = std::minmax_element(x.begin(), x.begin() + n);
    if (*lo == *hi) {
        result.refusal = FitRefusal::VerticalColumn;
        return result;
    }
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    // Sums about the means, so large offsets cost no precision.
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    LineFit& f = result.line;
    f.points = static_cast<int>(n);
    f.slope = sxy / sxx;
    // Puts the line through the mean point: (0,1), (1,3), (2,5) give slope 4 / 2 = 2 and intercept
    // 3 - 2 * 1 = 1.
    f.intercept = my - f.slope * mx;
    double residual = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double e = y[i] - (f.slope * x[i] + f.intercept);
        residual += e * e;
    }
    // Rounding can lift residual above syy, hence the floor at 0; a zero syy must not be divided
    // by.
    f.r_squared = syy > 0 ? std::max(0.0, 1 - residual / syy) : 1;
    if (n > 2) {
        // Two fitted parameters leave n - 2 degrees of freedom.
        const double s2 = residual / static_cast<double>(n - 2);
        f.slope_error = std::sqrt(s2 / sxx);
        f.intercept_error = std::sqrt(s2 * (1.0 / n + mx * mx / sxx));
    }
    return result;
}

}  // namespace ampelora

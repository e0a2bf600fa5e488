#pragma once
// The least-squares straight line through the recorded points.
#include <optional>
#include <span>

namespace ampelora {

struct LineFit {
    double slope = 0;
    double intercept = 0;
    // Standard errors; none for two points, which leave no residual.
    std::optional<double> slope_error;
    std::optional<double> intercept_error;
    double r_squared = 0;  // 1 when the points lie on the line exactly
    int points = 0;
};

enum class FitRefusal { None, TooFewPoints, VerticalColumn };

struct FitResult {
    FitRefusal refusal = FitRefusal::None;
    LineFit line;  // when refusal is None
};

// y = slope * x + intercept over the pairs (x[i], y[i]); the spans are of
// equal length.
FitResult fit_line(std::span<const double> x, std::span<const double> y);

}  // namespace ampelora

#pragma once
// The fitted line in words: its equation with units, the errors and R²,
// and what slope and intercept mean for the usual pairs of quantities.
#include <string>

#include "solver/line_fit.h"
#include "solver/quantity.h"

namespace ampelora {

struct FitText {
    std::string equation;  // "U = 4.98 Ω · I + 0.01 V"
    std::string errors;    // slope and intercept with standard errors, R²
    std::string hint;      // empty when the pair has no usual meaning
};

// `x_decimals`, `y_decimals`: the digits after the point the readings have
// (the intercept is given to the Y readings' digits); negative when unknown,
// three significant digits then.
FitText describe_fit(const LineFit& fit, Quantity x, Quantity y, int x_decimals, int y_decimals);

// Three significant digits, in fixed notation: 4.98, 10.0, 0.0498.
std::string three_digits(double value);

// The slope's unit: "Ω" for V over A, nothing for equal units.
std::string slope_unit(Quantity x, Quantity y);

}  // namespace ampelora

#pragma once
// Tests on doubles that must not be fooled by NaN or by the sign of zero.
#include <cfloat>
#include <cmath>

namespace ampelora {

inline bool is_finite(double v) { return std::fabs(v) <= DBL_MAX; }
inline bool is_negative_zero(double v) { return v == 0.0 && std::signbit(v); }

}  // namespace ampelora

#pragma once
// Truncation toward zero into int for drawing coordinates; values a
// damaged record can produce (huge, not a number) stay inside int.
#include <climits>

namespace ampelora {

inline int truncate_to_int(double v) {
    if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
    if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace ampelora

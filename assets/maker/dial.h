#pragma once
// Needle geometry of the pointer meters: the marks on the dials are put
// where the program's needle points for each value.
#include <QPointF>

#include "frames.h"

namespace ampelora::art {

inline constexpr double kNeedleLength = 60;
inline constexpr double kZeroAngle = 143.664;  // D = 0 on the one-sided dials
inline constexpr double kSweep = 107.328;      // over 3 scale units

// Degrees anticlockwise from +x for deflection d (3 = full scale).
inline double pointer_angle(double d) { return kZeroAngle - d / 3 * kSweep; }
// The galvanometer's centre-zero dial: 0 upright, +3 and -3 at the ends.
inline double galvanometer_angle(double d) { return kZeroAngle - d / 6 * kSweep - kSweep / 2; }

// The needle turns about the pixel (x - 1, y + 16).
inline QPointF needle_pivot(const Frame& f) {
    return QPointF(f.reference.x() - 1 + 0.5, f.reference.y() + 16 + 0.5);
}

}  // namespace ampelora::art

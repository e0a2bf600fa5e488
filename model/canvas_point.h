#pragma once
// Canvas positions made from stored centres and offsets. A hand-edited file
// may hold coordinates near the int limits, so the sums are taken in 64 bits
// and kept within a band far outside any canvas: arithmetic on the results
// (box corners, midpoints, lengths) cannot overflow either.
#include <algorithm>

#include "model/records.h"

namespace ampelora {

inline constexpr long long kCoordinateLimit = 1LL << 28;

constexpr int clip_coordinate(long long v) {
    return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

constexpr Point clip_point(Point p) { return Point{clip_coordinate(p.x), clip_coordinate(p.y)}; }

// (x + dx, y + dy), clipped.
constexpr Point offset_point(long long x, long long y, long long dx, long long dy) {
    return Point{clip_coordinate(x + dx), clip_coordinate(y + dy)};
}

}  // namespace ampelora

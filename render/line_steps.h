#pragma once
// The pixels of a one-pixel line as a pen steps them (Bresenham): from the
// start up to, not including, the end pixel.
#include <QPoint>

#include <cstddef>
#include <vector>

#include "model/records.h"

namespace ampelora {

// Replaces `out` with the line's pixels, at most `most` of them; the sums are
// taken in 64 bits, so coordinates anywhere in int range are safe.
void line_steps(Point from, Point to, std::vector<QPoint>& out, std::size_t most);

}  // namespace ampelora

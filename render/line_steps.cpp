/*
 * Steps from one pixel towards another, with a whole-number error term deciding whether x, y or
 * both move.
 */
#include "render/line_steps.h"

#include <cstdlib>

namespace ampelora {

void line_steps(Point from, Point to, std::vector<QPoint>& out, std::size_t most) {
    out.clear();
    long long x = from.x, y = from.y;
    const long long dx = std::llabs(static_cast<long long>(to.x) - x);
    const long long dy = -std::llabs(static_cast<long long>(to.y) - y);
    const int sx = x < to.x ? 1 : -1;
    const int sy = y < to.y ? 1 : -1;
    // From (0, 0) to (3, 1) this starts at 2 and the pixels come out as (0, 0), (1, 0), (2, 1).
    long long err = dx + dy;
    while ((x != to.x || y != to.y) && out.size() < most) {
        out.emplace_back(static_cast<int>(x), static_cast<int>(y));
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace ampelora

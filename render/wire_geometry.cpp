/*
 * Computes where an arrowhead sits on a wire segment and which way it points, by way of an angle
 * with y up.
 */
#include "render/wire_geometry.h"

#include <cmath>
#include <numbers>

#include "model/truncate.h"

namespace ampelora {

namespace {

constexpr double kWingSpread = 0.2618;
constexpr double kWingLength = 20;
constexpr double kArrowCurrent = 1e-8;

}  // namespace

double direction_angle(double dx, double dy) {
    double a = 0;
    if (std::fabs(dx) >= 1e-100) {
        a = std::atan(dy / dx);
        // atan covers only the right half plane, so (-1, 0) gets 0 + pi.
        if (dx < 0) a += std::numbers::pi;
    } else if (std::fabs(dy) >= 1e-100) {
        a = dy > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    }
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

Arrow segment_arrow(Point p, Point q, int s) {
    const Point m{(p.x + q.x) / 2, (p.y + q.y) / 2};
    // s = -1 turns the direction round; p.y - q.y flips the screen's downward y.
    const double t = direction_angle(static_cast<double>(s) * (q.x - p.x), static_cast<double>(s) * (p.y - q.y));
    // For P (0, 0), Q (100, 0) and s = 1, t is 0 and the wings lie near (30.7, -5.2) and (30.7,
    // 5.2) before truncation.
    const auto wing = [&](double a) {
        return Point{truncate_to_int(m.x - kWingLength * std::cos(a)), truncate_to_int(m.y + kWingLength * std::sin(a))};
    };
    return Arrow{m, wing(t - kWingSpread), wing(t + kWingSpread)};
}

int current_sign(double current) {
    if (current > kArrowCurrent) return 1;
    if (current < -kArrowCurrent) return -1;
    return 0;
}

}  // namespace ampelora

#pragma once
// Smooth wide strokes with round ends, written straight into a 32-bit
// canvas: Qt's own antialiased wide lines cost far too much for a redraw
// of 500 wires. Coverage falls off over one pixel at the stroke's edge.
#include <QImage>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ampelora {

namespace stroke_detail {

// Coverage 0..255 of a pixel whose centre lies `d` from the centre line.
inline int coverage(double d, double radius) {
    const double c = std::clamp(radius + 0.5 - d, 0.0, 1.0);
    return static_cast<int>(c * 255 + 0.5);
}

// floor for the coordinate range kept below (|v| < 1e7), without a call.
inline int floor_int(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

}  // namespace stroke_detail

// Pixels [left, right) x [top, bottom) that a stroke may touch.
struct Clip {
    int left, top, right, bottom;
};

// Calls visit(x, y, alpha) for the pixels of the capsule of `radius` around
// the segment a-b (a == b: a disc), alpha 0..255 (some pixels with 0);
// pixel (i, j) has its centre at (i + 0.5, j + 0.5). The straight body of
// a level or upright stroke goes to run(x, y, count, vertical, alpha): a
// run of pixels of one coverage from (x, y) to the right or downwards.
template <class Visit, class Run>
void for_each_capsule_pixel(const Clip& clip, QPointF a, QPointF b, double radius, Visit visit, Run run) {
    using stroke_detail::coverage;
    using stroke_detail::floor_int;
    // Anything that far off the canvas shows nothing.
    const double limit = 1e6;
    if (!(std::fabs(a.x()) < limit && std::fabs(a.y()) < limit && std::fabs(b.x()) < limit &&
          std::fabs(b.y()) < limit))
        return;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Walk the major axis; on each step only the pixels across the stroke.
    const bool steep = std::fabs(dy) > std::fabs(dx);
    const auto put = [&](int m, int n, int alpha) {
        if (steep)
            visit(n, m, alpha);
        else
            visit(m, n, alpha);
    };
    const double major0 = steep ? std::min(a.y(), b.y()) : std::min(a.x(), b.x());
    const double major1 = steep ? std::max(a.y(), b.y()) : std::max(a.x(), b.x());
    const int m_lo = steep ? clip.top : clip.left, m_hi = steep ? clip.bottom : clip.right;
    const int n_lo = steep ? clip.left : clip.top, n_hi = steep ? clip.right : clip.bottom;
    const int m_first = std::max(m_lo, floor_int(major0 - radius - 1));
    const int m_last = std::min(m_hi - 1, floor_int(major1 + radius + 1));

    if (dx == 0 || dy == 0) {
        // Straight across or down: the body's coverage depends only on the
        // distance across; only the round ends need distances.
        const double across = steep ? a.x() : a.y();
        const int n_first = std::max(n_lo, floor_int(across - radius - 1));
        const int n_last = std::min(n_hi - 1, floor_int(across + radius + 1));
        const int body_first = std::max(m_first, -floor_int(0.5 - major0));  // centre at or past major0
        const int body_last = std::min(m_last, floor_int(major1 - 0.5));
        for (int n = n_first; n <= n_last; ++n) {
            const double off = n + 0.5 - across;
            const int body = coverage(std::fabs(off), radius);
            const auto cap = [&](int m) {
                const double mc = m + 0.5;
                const double e = mc < major0 ? major0 - mc : mc - major1;
                put(m, n, coverage(std::sqrt(e * e + off * off), radius));
            };
            for (int m = m_first; m < body_first && m <= m_last; ++m) cap(m);
            if (body && body_first <= body_last) {
                if (steep)
                    run(n, body_first, body_last - body_first + 1, true, body);
                else
                    run(body_first, n, body_last - body_first + 1, false, body);
            }
            for (int m = std::max(body_last + 1, m_first); m <= m_last; ++m) cap(m);
        }
        return;
    }

    const double len = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / len, uy = dy / len;
    const double slope = steep ? dx / dy : dy / dx;
    const double across = (radius + 0.5) * std::sqrt(1 + slope * slope) + 0.5;
    const double ma = steep ? a.y() : a.x();
    const double na = steep ? a.x() : a.y();
    // Along and across the segment are linear in the minor pixel index.
    const double step_along = steep ? ux : uy;
    const double step_cross = steep ? uy : -ux;
    const double inverse_step = 1 / step_cross;
    const double reach = radius + 0.5;
    for (int m = m_first; m <= m_last; ++m) {
        const double mc = m + 0.5;
        const double centre = na + (std::clamp(mc, major0, major1) - ma) * slope;
        const int n_start = floor_int(centre - across);
        double px = (steep ? n_start + 0.5 : mc) - a.x();
        double py = (steep ? mc : n_start + 0.5) - a.y();
        // Only pixels within reach of the centre line can be covered.
        const double cross0 = px * uy - py * ux;
        const double k0 = (-reach - cross0) * inverse_step, k1 = (reach - cross0) * inverse_step;
        const int n_first = std::max({n_lo, n_start, n_start + floor_int(std::min(k0, k1)) + 1});
        const int n_last = std::min({n_hi - 1, floor_int(centre + across), n_start + floor_int(std::max(k0, k1))});
        px = (steep ? n_first + 0.5 : mc) - a.x();
        py = (steep ? mc : n_first + 0.5) - a.y();
        double along = px * ux + py * uy;
        double cross = px * uy - py * ux;
        const double along_last = along + (n_last - n_first) * step_along;
        if (std::min(along, along_last) >= 0 && std::max(along, along_last) <= len) {
            // Clear of the round ends: the distance is the one across.
            for (int n = n_first; n <= n_last; ++n, cross += step_cross) put(m, n, coverage(std::fabs(cross), radius));
            continue;
        }
        for (int n = n_first; n <= n_last; ++n, along += step_along, cross += step_cross) {
            const double e = std::max(0.0, std::max(-along, along - len));
            put(m, n, coverage(std::sqrt(e * e + cross * cross), radius));
        }
    }
}

// colour * alpha + canvas * (255 - alpha), all channels in two multiplies;
// alpha 255 gives the colour exactly, 0 the canvas.
inline void blend_pixel(QRgb* p, QRgb color, int alpha) {
    const uint a = static_cast<uint>(alpha), b = 255u - a;
    const uint x = color | 0xFF000000u, y = *p;
    uint rb = (x & 0xFF00FFu) * a + (y & 0xFF00FFu) * b;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    uint ag = ((x >> 8) & 0xFF00FFu) * a + ((y >> 8) & 0xFF00FFu) * b;
    ag = (ag + ((ag >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    *p = ag | rb;
}

// A stroke's covered pixels relative to an origin, to be stamped again at
// other places: the current arrows of a redraw share a few shapes.
struct CoveredPixel {
    int dx, dy, alpha;
};
using StrokeStamp = std::vector<CoveredPixel>;

void add_to_stamp(StrokeStamp& stamp, QPointF a, QPointF b, double radius);

// The 32-bit canvas the strokes are written into: Format_RGB32 or
// Format_ARGB32_Premultiplied (opaque).
class DirectCanvas {
public:
    DirectCanvas(uchar* bits, qsizetype bytes_per_line, int width, int height)
        : bits_(bits), bpl_(bytes_per_line), clip_{0, 0, width, height} {}

    void stroke(QPointF a, QPointF b, double radius, QRgb color);
    void stamp(const StrokeStamp& stamp, int x, int y, QRgb color);

private:
    QRgb* at(int x, int y) const { return reinterpret_cast<QRgb*>(bits_ + y * bpl_) + x; }

    uchar* bits_;
    qsizetype bpl_;
    Clip clip_;
};

}  // namespace ampelora

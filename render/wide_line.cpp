/*
 * Draws wide strokes by handing the pixel walk of for_each_capsule_pixel two callbacks, one for
 * single pixels and one for runs of equal coverage. add_to_stamp records the pixels for later use,
 * while DirectCanvas blends them into memory it does not own, either directly in stroke or from a
 * recorded stamp.
 */
#include "render/wide_line.h"

#include <algorithm>
#include <climits>

namespace ampelora {

// Appends to what the stamp holds, so a pixel covered by two strokes is kept twice and blended
// twice.
void add_to_stamp(StrokeStamp& stamp, QPointF a, QPointF b, double radius) {
    const Clip everywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    const auto visit = [&](int x, int y, int alpha) {
        if (alpha > 0) stamp.push_back(CoveredPixel{x, y, alpha});
    };
    const auto run = [&](int x, int y, int count, bool vertical, int alpha) {
        for (int k = 0; k < count; ++k) visit(vertical ? x : x + k, vertical ? y + k : y, alpha);
    };
    for_each_capsule_pixel(everywhere, a, b, radius, visit, run);
}

namespace {

// Cuts a-b to the box (Liang-Barsky); false when nothing of it is inside.
bool clip_segment(QPointF& a, QPointF& b, double left, double top, double right, double bottom) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    // With a.x 0, b.x 100 and a box from 20 to 50, the left side gives t0 = -20 / -100 = 0.2 and
    // the right side t1 = 50 / 100 = 0.5.
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are computed from the old a, so it is kept before a changes.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

}  // namespace

void DirectCanvas::stroke(QPointF a, QPointF b, double radius, QRgb color) {
    // A stroke reaching far beyond the canvas (a damaged file's bend point)
    // keeps the part that shows; its cut ends lie well outside.
    const double margin = 1000 + radius;
    // Cutting also matters because the pixel walk drops a stroke whole once a coordinate reaches
    // 1e6.
    if (!clip_segment(a, b, clip_.left - margin, clip_.top - margin, clip_.right + margin, clip_.bottom + margin))
        return;
    const auto visit = [&](int x, int y, int alpha) { blend_pixel(at(x, y), color, alpha); };
    const auto run = [&](int x, int y, int count, bool vertical, int alpha) {
        QRgb* p = at(x, y);
        const qsizetype step = vertical ? bpl_ / static_cast<qsizetype>(sizeof(QRgb)) : 1;
        if (alpha == 255) {
            const QRgb solid = color | 0xFF000000u;
            for (int k = 0; k < count; ++k, p += step) *p = solid;
        } else {
            for (int k = 0; k < count; ++k, p += step) blend_pixel(p, color, alpha);
        }
    };
    for_each_capsule_pixel(clip_, a, b, radius, visit, run);
}

void DirectCanvas::stamp(const StrokeStamp& stamp, int x, int y, QRgb color) {
    for (const CoveredPixel& p : stamp) {
        // Stamps are recorded without a clip, so each pixel is tested here before memory is
        // touched.
        const int px = x + p.dx, py = y + p.dy;
        if (px < clip_.left || px >= clip_.right || py < clip_.top || py >= clip_.bottom) continue;
        blend_pixel(at(px, py), color, p.alpha);
    }
}

}  // namespace ampelora

#include "render/wide_line.h"

#include <climits>

namespace ampelora {

void add_to_stamp(StrokeStamp& stamp, QPointF a, QPointF b, double radius) {
    const Clip everywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    for_each_capsule_pixel(everywhere, a, b, radius, [&](int x, int y, int alpha) {
        if (alpha > 0) stamp.push_back(CoveredPixel{x, y, alpha});
    });
}

void DirectCanvas::stroke(QPointF a, QPointF b, double radius, QRgb color) {
    for_each_capsule_pixel(clip_, a, b, radius, [&](int x, int y, int alpha) { blend_pixel(at(x, y), color, alpha); });
}

void DirectCanvas::stamp(const StrokeStamp& stamp, int x, int y, QRgb color) {
    for (const CoveredPixel& p : stamp) {
        const int px = x + p.dx, py = y + p.dy;
        if (px < clip_.left || px >= clip_.right || py < clip_.top || py >= clip_.bottom) continue;
        blend_pixel(at(px, py), color, p.alpha);
    }
}

}  // namespace ampelora

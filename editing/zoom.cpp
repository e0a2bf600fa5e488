/*
 * Chooses zoom factors for the canvas view and measures how much of the bench is in use. Stepping
 * searches one ascending table forwards or backwards, while fitting scales a rectangle such as
 * used_area returns to the window and leaves the limits to clamp_zoom. Nothing is kept between
 * calls, so the caller holds the current zoom.
 */
#include "editing/zoom.h"

#include <algorithm>
#include <cmath>

#include "render/circuit_renderer.h"

namespace ampelora {

namespace {

constexpr double kSteps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};
constexpr double kSame = 1e-6;

}  // namespace

double clamp_zoom(double zoom) {
    // std::clamp would let NaN through, because every ordering comparison with it is false.
    if (!std::isfinite(zoom)) return 1.0;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double zoom_in(double zoom) {
    // Without the kSame margin, a zoom a rounding error below 1.1 would get 1.1 again instead of
    // 1.25.
    for (double s : kSteps)
        if (s > zoom + kSame) return s;
    return kMaxZoom;
}

double zoom_out(double zoom) {
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < zoom - kSame) return *it;
    return kMinZoom;
}

QRect used_area(const Circuit& c) {
    QRect area;
    const auto add = [&](int x, int y, int hx, int hy) { area |= QRect(x - hx, y - hy, 2 * hx, 2 * hy); };
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& t = c.two_obj[i];
        const Offset h = t.half_size[t.geometry_slot()];
        add(t.x, t.y, h.dx, h.dy);
    }
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) add(c.ddszkg[i].x, c.ddszkg[i].y, 53, 34);
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) add(c.dcjdq[i].x, c.dcjdq[i].y, 43, 29);
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) add(c.hdbzq[i].x, c.hdbzq[i].y, 67, 22);
    for (int i = 0, n = first_free(c.vbiao); i < n; ++i) add(c.vbiao[i].x, c.vbiao[i].y, 60, 54);
    for (int i = 0, n = first_free(c.abiao); i < n; ++i) add(c.abiao[i].x, c.abiao[i].y, 60, 54);
    for (int w = 0, n = first_free(c.dianxian); w < n; ++w) {
        const DianxianRecord& r = c.dianxian[w];
        if (r.state != kWireUser) continue;
        for (int k = 0; k < std::clamp(r.point_count, 0, 100); ++k) add(r.points[k].x, r.points[k].y, 3, 3);
    }
    if (area.isEmpty()) return QRect(0, 0, kBackgroundWidth, kBackgroundHeight);
    // A little room round the apparatus, for the labels under the frames.
    return area.adjusted(-10, -10, 10, 24);
}

double fit_zoom(const QRect& area, QSize view) {
    if (area.isEmpty() || view.isEmpty()) return 1.0;
    const double z = std::min(double(view.width()) / area.width(), double(view.height()) / area.height());
    // Rounding down keeps the area inside the view; kSame stops a quotient such as 0.29, whose
    // product with 100 falls just below 29, from dropping to 0.28.
    return clamp_zoom(std::floor(z * 100 + kSame) / 100);
}

}  // namespace ampelora

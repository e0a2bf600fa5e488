#pragma once
// Canvas pixels onto the pixels of a bitmap drawn at `scale` device pixels
// per canvas pixel (zoom times the screen's pixel ratio). The bitmap may
// hold only part of the scaled canvas: `origin` is the device pixel of the
// scaled canvas at its top left. Canvas pixel (x, y) covers the device
// pixels from edge(x) up to, not including, edge(x + 1).
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <cmath>

#include "model/records.h"
#include "model/truncate.h"

namespace ampelora {

struct DeviceMap {
    double scale = 1;
    QPoint origin;

    bool identity() const { return scale == 1 && origin.isNull(); }

    // A canvas position (pixel corners at whole numbers) in device pixels.
    QPointF point(double x, double y) const { return QPointF(x * scale - origin.x(), y * scale - origin.y()); }
    // The device column of the left edge of canvas column x; the row likewise.
    // Halves round up, so the edges fall alike on both sides of zero.
    int edge_x(int x) const { return truncate_to_int(std::floor(x * scale + 0.5)) - origin.x(); }
    int edge_y(int y) const { return truncate_to_int(std::floor(y * scale + 0.5)) - origin.y(); }
    // The device pixels of the canvas pixels l..r-1 by t..b-1.
    QRect rect(int l, int t, int r, int b) const {
        const int x0 = edge_x(l), y0 = edge_y(t);
        return QRect(x0, y0, edge_x(r) - x0, edge_y(b) - y0);
    }
    // A stroke width in device pixels, at least one.
    int width(int canvas_width) const {
        return std::max(1, truncate_to_int(std::round(canvas_width * scale)));
    }
    // The canvas pixel a device position of the bitmap lies in; the inverse
    // of the rounded edges, ties included.
    Point canvas_pixel(QPointF device) const {
        return Point{truncate_to_int(std::ceil((device.x() + origin.x()) / scale)) - 1,
                     truncate_to_int(std::ceil((device.y() + origin.y()) / scale)) - 1};
    }
};

}  // namespace ampelora

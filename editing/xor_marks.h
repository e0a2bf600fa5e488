#pragma once
// Marks drawn between full redraws: the rubber band, the points of an open
// wire and the drag outline. Each pixel is XORed with the pen colour, so
// drawing the same mark twice restores the canvas exactly. Points are
// canvas pixels; on a bitmap of another scale the marks are drawn in its
// device pixels, as thick as the canvas pixels they stand for.
#include <QImage>

#include "model/records.h"
#include "render/device_map.h"

namespace ampelora {

// Line from a to b, end pixel left out, 1 or 2 pixels wide.
void xor_line(QImage& canvas, const DeviceMap& map, Point a, Point b, int color, int width);

// A zero-length line of a 2-pixel pen: a 2 x 2 dot.
void xor_dot(QImage& canvas, const DeviceMap& map, Point p, int color);

// Outline of (l, t, r, b), right and bottom edges exclusive, 1 pixel wide.
void xor_rectangle(QImage& canvas, const DeviceMap& map, int l, int t, int r, int b, int color);

}  // namespace ampelora

#pragma once
// The zoom of the canvas view: the steps of "放大" and "缩小", the range,
// and the zoom that fits the used part of the bench into a window.
#include <QRect>
#include <QSize>

#include "model/tables.h"

namespace ampelora {

inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 4.0;

double clamp_zoom(double zoom);
// The next step up or down from any zoom, within the range.
double zoom_in(double zoom);
double zoom_out(double zoom);

// Canvas pixels covered by the elements' frames and the bend points; the
// written drawing area when the bench is empty.
QRect used_area(const Circuit& c);
// The largest zoom (in whole percent) at which `area` fits into `view`.
double fit_zoom(const QRect& area, QSize view);

}  // namespace ampelora

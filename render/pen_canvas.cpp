/*
 * Turns pen, brush and current-point calls into pixels of a QImage. The setters only store values,
 * and a primitive applies them when it draws. Wide strokes go to DirectCanvas when the image
 * format allows it and to QPainter otherwise, while thin lines on an unscaled canvas are plotted
 * as the points line_steps gives. Under a map that is not the identity, fills, strokes and
 * pictures get device positions worked out beforehand, whereas ellipses and text switch on a
 * painter transform for a single call.
 */
#include "render/pen_canvas.h"

#include <QFontMetrics>

#include "render/colors.h"
#include "render/line_steps.h"

namespace ampelora {

namespace {

std::optional<DirectCanvas> direct_canvas(QImage& image) {
    const QImage::Format f = image.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) return std::nullopt;
    return DirectCanvas(image.bits(), image.bytesPerLine(), image.width(), image.height());
}

}  // namespace

PenCanvas::PenCanvas(QImage& image, const DeviceMap& map)
    : direct_(direct_canvas(image)), painter_(&image), map_(map), scaled_(!map.identity()) {
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

// Switching off restores the identity, which must happen before the next fill or picture: those
// pass device pixels, and a transform left on would scale and shift them a second time.
void PenCanvas::canvas_transform(bool on) {
    painter_.setTransform(on ? QTransform(map_.scale, 0, 0, map_.scale, -map_.origin.x(), -map_.origin.y())
                             : QTransform());
}

void PenCanvas::set_pen(int color, int width) {
    pen_color_ = color;
    pen_width_ = width;
}

void PenCanvas::set_pen_color(int color) { pen_color_ = color; }

void PenCanvas::set_pen_width(int width) { pen_width_ = width; }

void PenCanvas::set_brush(int color) {
    brush_color_ = color;
    brush_solid_ = true;
}

void PenCanvas::clear_brush() { brush_solid_ = false; }

void PenCanvas::move_to(int x, int y) { at_ = Point{x, y}; }

QPen PenCanvas::wide_pen() const {
    return QPen(bgr_color(pen_color_), pen_width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPointF PenCanvas::wide_point(int x, int y) const {
    // Width 3 at x = 10 is centred on 10.5 and covers 9 to 12; width 2 stays on 10 and covers 9 to
    // 11. Both end on whole pixels.
    const double shift = pen_width_ % 2 ? 0.5 : 0.0;
    return QPointF(x + shift, y + shift);
}

void PenCanvas::wide_stroke(QPointF a, QPointF b) {
    if (scaled_) {
        // The radius is half the scaled width: a pen of 3 at scale 2 gives 3 device pixels.
        device_stroke(map_.point(a.x(), a.y()), map_.point(b.x(), b.y()), pen_width_ * map_.scale / 2);
        return;
    }
    if (direct_) {
        direct_->stroke(a, b, pen_width_ / 2.0, bgr_color(pen_color_).rgb());
        return;
    }
    painter_.setRenderHint(QPainter::Antialiasing, true);
    if (a == b) {
        // QPainter leaves a zero-length line out.
        const double r = pen_width_ / 2.0;
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(bgr_color(pen_color_));
        painter_.drawEllipse(a, r, r);
        painter_.setBrush(Qt::NoBrush);
        return;
    }
    painter_.setPen(wide_pen());
    painter_.drawLine(a, b);
}

void PenCanvas::device_stroke(QPointF a, QPointF b, double radius) {
    if (direct_) {
        direct_->stroke(a, b, radius, bgr_color(pen_color_).rgb());
        return;
    }
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(bgr_color(pen_color_));
    // The round ends are two discs joined by a flat-capped line. When both points are equal the
    // first disc alone is the dot.
    painter_.drawEllipse(a, radius, radius);
    if (a != b) {
        painter_.drawEllipse(b, radius, radius);
        painter_.setPen(QPen(bgr_color(pen_color_), 2 * radius, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(a, b);
    }
    painter_.setBrush(Qt::NoBrush);
}

void PenCanvas::line_to(int x, int y) {
    const Point from = at_;
    // Moved before any return below, so the next line_to continues from here even if this one
    // draws nothing.
    at_ = Point{x, y};
    if (scaled_ && pen_width_ <= 1) {
        // A one-pixel line joins the centres of its pixels.
        if (from.x == x && from.y == y) return;
        device_stroke(map_.point(from.x + 0.5, from.y + 0.5), map_.point(x + 0.5, y + 0.5), map_.scale / 2);
        return;
    }
    if (pen_width_ > 1) {
        wide_stroke(wide_point(from.x, from.y), wide_point(x, y));
        return;
    }
    // Far outside the canvas nothing shows; a damaged record must not spin.
    line_steps(from, at_, steps_, (1u << 16) + 1);
    if (steps_.empty()) return;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Width 1 without antialiasing makes each point fill exactly one pixel.
    painter_.setPen(QPen(bgr_color(pen_color_), 1));
    painter_.drawPoints(steps_.data(), static_cast<int>(steps_.size()));
}

void PenCanvas::lines(const std::vector<QLine>& segments) {
    // Unlike line_to, this makes a smooth stroke even for a pen of width 1.
    for (const QLine& s : segments) wide_stroke(wide_point(s.x1(), s.y1()), wide_point(s.x2(), s.y2()));
}

void PenCanvas::dots(const std::vector<QPoint>& points) {
    for (const QPoint& p : points) wide_stroke(wide_point(p.x(), p.y()), wide_point(p.x(), p.y()));
}

bool PenCanvas::stamp(const StrokeStamp& stamp, int x, int y) {
    if (!direct_) return false;
    if (!scaled_) {
        direct_->stamp(stamp, x, y, bgr_color(pen_color_).rgb());
        return true;
    }
    // Only where the corner falls on a device pixel corner.
    const QPointF at = map_.point(x, y);
    const int dx = truncate_to_int(at.x()), dy = truncate_to_int(at.y());
    // At scale 1.5, x = 4 maps to 6 and can take a stamp, but x = 3 maps to 4.5 and is refused,
    // since a stamp can only be placed on whole device pixels. The origin is whole, so it never
    // affects this.
    if (at.x() != dx || at.y() != dy) return false;
    direct_->stamp(stamp, dx, dy, bgr_color(pen_color_).rgb());
    return true;
}

void PenCanvas::rectangle(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Scaled, each side covers the device pixels of its canvas pixels.
    const auto area = [this](int x0, int y0, int x1, int y1) {
        return scaled_ ? map_.rect(x0, y0, x1, y1) : QRect(x0, y0, x1 - x0, y1 - y0);
    };
    // The fill covers the whole area first and the sides are painted over it, inside the bounds.
    // With corners 0, 0 and 10, 5 and a pen of 1, the outline lies on columns 0 and 9 and rows 0
    // and 4.
    if (brush_solid_) painter_.fillRect(area(l, t, r, b), bgr_color(brush_color_));
    const QColor pen = bgr_color(pen_color_);
    const int w = std::max(1, pen_width_);
    painter_.fillRect(area(l, t, r, t + w), pen);
    painter_.fillRect(area(l, b - w, r, b), pen);
    painter_.fillRect(area(l, t, l + w, b), pen);
    painter_.fillRect(area(r - w, t, r, b), pen);
}

void PenCanvas::ellipse(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(QPen(bgr_color(pen_color_), std::max(1, pen_width_)));
    if (brush_solid_)
        painter_.setBrush(bgr_color(brush_color_));
    else
        painter_.setBrush(Qt::NoBrush);
    if (scaled_) canvas_transform(true);
    // The half-pixel inset puts a one-pixel outline inside the bounds: from 0 to 10 the curve runs
    // from 0.5 to 9.5, and its stroke reaches 0 and 10.
    painter_.drawEllipse(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
    if (scaled_) canvas_transform(false);
    painter_.setBrush(Qt::NoBrush);
}

void PenCanvas::text_out(int x, int y, const QString& text, const QFont& font, int color) {
    const QFontMetrics metrics(font);
    if (brush_solid_) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        const int w = metrics.horizontalAdvance(text), h = metrics.height();
        // Painted before the transform goes on, because map_.rect already gives device pixels.
        painter_.fillRect(scaled_ ? map_.rect(x, y, x + w, y + h) : QRect(x, y, w, h), bgr_color(brush_color_));
    }
    painter_.setFont(font);
    painter_.setPen(bgr_color(color));
    // The glyphs are rasterised at the scaled size, not enlarged.
    if (scaled_) canvas_transform(true);
    // drawText takes the baseline, so adding the ascent makes y the top of the text.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
    if (scaled_) canvas_transform(false);
}

void PenCanvas::draw_picture(int x, int y, const QImage& picture) {
    if (picture.isNull()) return;
    // Only the corner is mapped. The picture is copied at its own size, so it must already be at
    // the canvas's scale.
    painter_.drawImage(scaled_ ? QPoint(map_.edge_x(x), map_.edge_y(y)) : QPoint(x, y), picture);
}

}  // namespace ampelora

#pragma once
// The canvas's drawing primitives with their pixel rules, over QPainter:
// one pen (colour, width), one brush (colour, solid or clear), a current
// point. Thin lines are exact: Bresenham steps, end pixel left out.
// Rectangles exclude their right and bottom edges. Wide lines are smooth,
// with round ends, so a zero-length wide line is a round dot of the pen's
// width; odd widths are centred on pixel centres so straight strokes stay
// crisp. The canvas should be Format_RGB32 or Format_ARGB32_Premultiplied,
// where wide strokes are drawn directly; other formats go through QPainter.
// On a bitmap of another scale (DeviceMap) every primitive is drawn at the
// device resolution: edges on the nearest device pixel, strokes and text
// smooth; pictures are given at that scale.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>
#include <vector>

#include "model/records.h"
#include "render/device_map.h"
#include "render/wide_line.h"

namespace ampelora {

class PenCanvas {
public:
    explicit PenCanvas(QImage& image, const DeviceMap& map = {});

    void set_pen(int color, int width);
    void set_pen_color(int color);
    void set_pen_width(int width);
    void set_brush(int color);  // solid
    void clear_brush();

    void move_to(int x, int y);
    void line_to(int x, int y);
    // Several lines of the current pen at once; the current point is not moved.
    void lines(const std::vector<QLine>& segments);
    // Zero-length lines of the current pen.
    void dots(const std::vector<QPoint>& points);
    // A prepared stroke shape of device pixels in the pen colour at canvas
    // (x, y) (a pixel corner); false when this canvas takes no stamps there
    // (the caller then draws the lines).
    bool stamp(const StrokeStamp& stamp, int x, int y);
    void rectangle(int l, int t, int r, int b);
    void ellipse(int l, int t, int r, int b);
    // Top left corner at (x, y); on the brush colour while the brush is solid.
    void text_out(int x, int y, const QString& text, const QFont& font, int color);
    // A picture drawn for this canvas's scale, its top left at canvas (x, y).
    void draw_picture(int x, int y, const QImage& picture);

    int pen_width() const { return pen_width_; }
    const DeviceMap& map() const { return map_; }

private:
    QPen wide_pen() const;
    QPointF wide_point(int x, int y) const;
    // In canvas positions; mapped to the device here.
    void wide_stroke(QPointF a, QPointF b);
    void device_stroke(QPointF a, QPointF b, double radius);
    // Painter drawing in canvas positions, at the device resolution.
    void canvas_transform(bool on);

    // Made before the painter starts, so the canvas is detached once.
    std::optional<DirectCanvas> direct_;
    QPainter painter_;
    DeviceMap map_;
    bool scaled_;
    int pen_color_ = 0;
    int pen_width_ = 1;
    int brush_color_ = 0xFFFFFF;
    bool brush_solid_ = true;
    Point at_;
    std::vector<QPoint> steps_;
};

}  // namespace ampelora

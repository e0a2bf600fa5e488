// What the canvas shows beyond the written drawing: the values on the
// apparatus and the marks of a ringing bell.
#include <QFontMetrics>

#include "model/canvas_point.h"
#include "render/circuit_renderer.h"
#include "render/colors.h"
#include "render/parameter_labels.h"
#include "render/pen_canvas.h"

namespace ampelora {

namespace {

constexpr int kLabelInk = 0x6A3A12;  // dark blue
constexpr int kRinging = 0x1E64F0;   // orange red

// Strokes either side of the gong, whose centre lies 22 pixels below the
// bell's; relative to that centre.
constexpr int kGongDrop = 22;
struct Dash {
    int x0, y0, x1, y1;
};
constexpr Dash kDashes[] = {
    {-15, -6, -21, -9}, {-16, 0, -23, 0}, {-15, 6, -21, 9},
    {15, -6, 21, -9},   {16, 0, 23, 0},   {15, 6, 21, 9},
};

}  // namespace

void CircuitRenderer::Draw_parameters() {
    for (const ParameterLabel& label : parameter_labels(frame_->scene.circuit))
        parameter_label(label.x, label.top, label.text);
}

void CircuitRenderer::parameter_label(int x, int y, const std::string& text) {
    const QString s = QString::fromStdString(text);
    const int w = QFontMetrics(parameter_font_).horizontalAdvance(s);
    PenCanvas& pen = frame_->pen;
    pen.set_brush(kWhite);
    pen.text_out(x - w / 2, y, s, parameter_font_, kLabelInk);
}

void CircuitRenderer::ringing_marks(const TwoObjRecord& bell) {
    PenCanvas& pen = frame_->pen;
    const int width = pen.pen_width();
    pen.set_pen(kRinging, 2);
    for (const Dash& d : kDashes) {
        const Point from = offset_point(bell.x, bell.y, d.x0, kGongDrop + d.y0);
        const Point to = offset_point(bell.x, bell.y, d.x1, kGongDrop + d.y1);
        pen.move_to(from.x, from.y);
        pen.line_to(to.x, to.y);
    }
    pen.set_pen_width(width);
}

}  // namespace ampelora

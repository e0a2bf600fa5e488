/*
 * Paints a wedge or disc from stored angles and colours, which the setters change before asking
 * for a repaint, and turns mouse events into signals.
 */
#include "dialogs/pie_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace ampelora {

PieWidget::PieWidget(QWidget* parent) : QWidget(parent) {}

void PieWidget::set_angles(int start, int sweep) {
    start_ = start;
    sweep_ = sweep;
    update();
}

void PieWidget::set_colors(const QColor& fill, const QColor& outline, int outline_width) {
    fill_ = fill;
    outline_ = outline;
    outline_width_ = outline_width;
    update();
}

void PieWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outline_, outline_width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill_);
    // Half the pen width, so the outline is not cut off at the widget's edge.
    const double inset = outline_width_ / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // drawPie() counts in sixteenths of a degree: 165 and 30 become 2640 and 480. A full circle
    // avoids it because a pie also outlines its radii.
    if (sweep_ >= 360) p.drawEllipse(box);
    else p.drawPie(box, start_ * 16, sweep_ * 16);
}

void PieWidget::mousePressEvent(QMouseEvent* event) { emit pressed(event->button()); }

void PieWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace ampelora

#include "box.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "dial.h"
#include "drawings.h"
#include "kit.h"
#include "model/kinds.h"

namespace ampelora::art {

namespace {

// The box shows its buttons on silver; its pictures blend into that and
// keep it as their see-through colour.
constexpr QRgb kSilver = 0xFFC0C0C0;

// A kind's picture shrunk into w x h, with its needle at rest or its slider
// in the middle, as it looks before it is wired.
QImage shrunk(int kind, int state, int w, int h, double scale) {
    const Frame f = frame_of(kind);
    Sketch s(w, h, scale);
    QPainter& p = s.painter();
    paint_scaled(p, kind, state, QRectF(0, 0, w, h));
    p.scale(double(w) / f.size.width(), double(h) / f.size.height());
    if (kind == kRheostat) {
        const double x = f.reference.x() - 1 + 0.5;
        p.setPen(QPen(QColor(100, 100, 100), 5));
        p.drawLine(QPointF(x, f.reference.y() - 18), QPointF(x, f.reference.y() - 9));
        p.setPen(QPen(QColor(200, 200, 200), 2));
        p.drawLine(QPointF(x, f.reference.y() - 18), QPointF(x, f.reference.y() - 8));
    } else {
        const QPointF pivot = needle_pivot(f);
        const double a = kind == kGalvanometer ? galvanometer_angle(0) : pointer_angle(0);
        p.setPen(QPen(QColor(220, 20, 20), 1.2));
        p.drawLine(pivot, pivot + dial_direction(a) * kNeedleLength);
    }
    return s.finish_on(kSilver);
}

QImage up_arrow(double scale) {
    Sketch s(95, 20, scale);
    QPainter& p = s.painter();
    QLinearGradient g(0, 0, 0, 20);
    g.setColorAt(0, QColor(212, 212, 212));
    g.setColorAt(1, QColor(176, 176, 176));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(0, 0, 95, 20));
    QPainterPath arrow;
    arrow.moveTo(47.5, 2.5);
    arrow.lineTo(60, 17);
    arrow.lineTo(47.5, 12.5);
    arrow.lineTo(35, 17);
    arrow.closeSubpath();
    QLinearGradient blue(0, 2, 0, 17);
    blue.setColorAt(0, QColor(190, 230, 254));
    blue.setColorAt(1, QColor(80, 160, 230));
    p.setBrush(blue);
    p.setPen(QPen(QColor(40, 100, 170), 0.8));
    p.drawPath(arrow);
    return s.finish();
}

}  // namespace

std::vector<NamedImage> box_pictures(double scale) {
    return {
        {QStringLiteral("rheostat"), shrunk(kRheostat, 0, 118, 39, scale)},
        {QStringLiteral("ammeter"), shrunk(kAmmeter, 1, 88, 78, scale)},
        {QStringLiteral("voltmeter"), shrunk(kVoltmeter, 0, 90, 80, scale)},
        {QStringLiteral("galvanometer"), shrunk(kGalvanometer, 0, 85, 81, scale)},
        {QStringLiteral("lamp"), lay_on(lamp_painting(1, scale), kSilver)},
        {QStringLiteral("up"), up_arrow(scale)},
    };
}

}  // namespace ampelora::art

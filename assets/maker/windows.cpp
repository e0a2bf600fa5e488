// The about picture, the short-circuit warning and scaled apparatus.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "catalogue.h"
#include "drawings.h"
#include "kit.h"
#include "model/kinds.h"

namespace ampelora::art {

namespace {

const QColor kWireBlue{0, 64, 128};

// Canvas point of a terminal of a kind painted into `target`.
QPointF scaled_terminal(int kind, int terminal, const QRectF& target) {
    // Applies the same shift and per-axis stretch as paint_scaled, so wire ends meet the posts
    // drawn into the same target. A frame point (10, 5) in a 50 x 20 frame, put into a 100 x 40
    // target at (8, 132), lands on (28, 142). The terminal index is not checked here, so it must
    // exist for the kind.
    const Frame f = frame_of(kind);
    const QPointF t = pixel_centre(f.terminals[terminal]);
    return target.topLeft() + QPointF(t.x() * target.width() / f.size.width(),
                                      t.y() * target.height() / f.size.height());
}

// Draws a quadratic curve that is pulled towards `bend` but does not pass through it: halfway
// along it lies at a/4 + bend/2 + b/4. The brush is cleared because drawPath would otherwise fill
// the open curve with whatever brush the caller left set.
void wire(QPainter& p, QPointF a, QPointF b, QPointF bend, QColor colour = kWireBlue, double width = 2) {
    QPainterPath path;
    path.moveTo(a);
    path.quadTo(bend, b);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.restore();
}

// Layers a fading glow, 14 rays and 9 loose dots around `c`. The irregular look comes from
// arithmetic on the loop counters and not from random numbers, so repeated drawings come out
// alike, which the digests of the run files rely on.
void spark(QPainter& p, QPointF c, double r) {
    p.save();
    QRadialGradient flash(c, r);
    flash.setColorAt(0, QColor(255, 255, 240, 250));
    flash.setColorAt(0.25, QColor(255, 240, 120, 230));
    flash.setColorAt(0.6, QColor(255, 160, 40, 120));
    flash.setColorAt(1, QColor(255, 120, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(flash);
    p.drawEllipse(c, r, r);
    for (int k = 0; k < 14; ++k) {
        // Rays are spaced evenly, then turned by 0, 0.2 or 0.4 radians; odd ones reach 1.5 r and
        // even ones 1.05 r.
        const double a = k * 2 * std::numbers::pi / 14 + 0.2 * (k % 3);
        const double len = r * (k % 2 ? 1.5 : 1.05);
        const QPointF d(std::cos(a), std::sin(a));
        p.setPen(QPen(k % 3 ? QColor(255, 200, 40) : QColor(255, 110, 20), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + d * (r * 0.35), c + d * len);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    for (int k = 0; k < 9; ++k) {
        // The angles run from 0.4 to 6.08 radians, just short of a full turn, at 1.25, 1.5 or 1.75
        // times r; for r = 17 the nearest dots sit 21.25 from the centre.
        const double a = k * 0.71 + 0.4;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * (1.25 + 0.25 * (k % 3)), 1.3, 1.3);
    }
    p.restore();
}

}  // namespace

void paint_scaled(QPainter& p, int kind, int state, const QRectF& target) {
    if (kind == kLamp) {
        // Painted at the device resolution the target ends up at.
        const double device = p.deviceTransform().m11() * target.width() / kLampWidth;
        // Only the horizontal scale of the painter is read, so it also sets the vertical
        // resolution. A target 34 wide on a painter scaled by 2 asks for 68 / kLampWidth.
        p.drawImage(target, lamp_painting(state, device));
        return;
    }
    const PictureFile* file = find_picture(kind, state);
    // A kind and state without a catalogue picture draws nothing and leaves the painter untouched.
    if (file == nullptr) return;
    const Frame f = frame_of(kind);
    p.save();
    // The shift must come before the scale; the other way round, the target's corner would be
    // multiplied by the scale too.
    p.translate(target.topLeft());
    p.scale(target.width() / f.size.width(), target.height() / f.size.height());
    file->draw(p, f, state);
    p.restore();
}

QImage about_picture(double scale) {
    constexpr int kW = 253, kH = 169;
    Sketch s(kW, kH, scale);
    QPainter& p = s.painter();
    QLinearGradient sky(0, 0, 0, kH);
    sky.setColorAt(0, QColor(214, 230, 246));
    sky.setColorAt(0.7, QColor(246, 246, 240));
    p.fillRect(QRectF(0, 0, kW, kH), sky);
    // The bench.
    QLinearGradient bench(0, 128, 0, kH);
    bench.setColorAt(0, shade(kWood, 1.1));
    bench.setColorAt(1, kWoodDark);
    p.fillRect(QRectF(0, 128, kW, kH - 128), bench);
    p.fillRect(QRectF(0, 128, kW, 2), shade(kWood, 1.3));
    // A cell, a switch, a lamp and an ammeter joined into one circuit.
    const QRectF cell(8, 132, 94, 28), knife(112, 118, 70, 42), meter(176, 6, 72, 65), lamp(112, 18, 34, 58);
    paint_scaled(p, kDryCell, 0, cell);
    paint_scaled(p, kSpstSwitch, 1, knife);
    paint_scaled(p, kAmmeter, 1, meter);
    paint_scaled(p, kLamp, 9, lamp);
    // The terminals are worked out from the rectangles the parts were painted into, so moving a
    // part carries its wire ends along. The bend points below are fixed and need adjusting by
    // hand.
    const QPointF cell_plus = scaled_terminal(kDryCell, 1, cell), cell_minus = scaled_terminal(kDryCell, 0, cell);
    const QPointF k1 = scaled_terminal(kSpstSwitch, 0, knife), k2 = scaled_terminal(kSpstSwitch, 1, knife);
    const QPointF m_minus = scaled_terminal(kAmmeter, 0, meter), m_06 = scaled_terminal(kAmmeter, 2, meter);
    const QPointF l1 = scaled_terminal(kLamp, 0, lamp), l2 = scaled_terminal(kLamp, 1, lamp);
    // The wires come after the parts so that they lie over the posts. Together they close the loop
    // from the cell through switch, ammeter and lamp back to the cell.
    wire(p, cell_plus, k1, QPointF(110, 150));
    wire(p, k2, m_06, QPointF(248, 132));
    wire(p, m_minus, l2, QPointF(160, 98));
    wire(p, l1, cell_minus, QPointF(20, 60));
    // Rays of the glowing bulb.
    p.setPen(QPen(QColor(255, 196, 40, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
    const QPointF bulb(lamp.center().x() + 1, lamp.top() + 16);
    for (int k = 0; k < 9; ++k) {
        // Nine rays at 10, 30, ... 170, each 7 units long and starting 24 from the bulb's centre,
        // which leaves a gap around the glass.
        const QPointF d = dial_direction(10 + k * 20);
        p.drawLine(bulb + d * 24, bulb + d * 31);
    }
    return s.finish();
}

QImage warning_picture(double scale) {
    constexpr int kW = 245, kH = 321;
    Sketch s(kW, kH, scale);
    QPainter& p = s.painter();
    QLinearGradient bg(0, 0, 0, kH);
    bg.setColorAt(0, QColor(255, 250, 228));
    bg.setColorAt(1, QColor(250, 222, 190));
    p.fillRect(QRectF(0, 0, kW, kH), bg);
    // Hazard sign.
    const QPolygonF sign({QPointF(kW / 2.0, 8), QPointF(kW / 2.0 + 34, 64), QPointF(kW / 2.0 - 34, 64)});
    p.setPen(QPen(QColor(20, 20, 20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 204, 20));
    p.drawPolygon(sign);
    text_at(p, QPointF(kW / 2.0, 44), QStringLiteral("!"), font(FontFace::Latin, 34, true), QColor(20, 20, 20));
    // A cell shorted by one wire, sparking at both posts.
    const QRectF cell(16, 196, 212, 64);
    const QPointF plus = scaled_terminal(kDryCell, 1, cell), minus = scaled_terminal(kDryCell, 0, cell);
    // Smoke rising from the hot wire.
    static const double puffs[][3] = {{96, 138, 16}, {118, 126, 20}, {144, 134, 17}, {108, 108, 15},
                                      {134, 104, 18}, {122, 112, 12}};
    p.setPen(Qt::NoPen);
    // Each row is centre x, centre y and radius. The smoke fades to full transparency at its
    // radius, so overlapping puffs thicken without showing outlines. They are painted before the
    // cell and wire, which therefore stay crisp on top.
    for (const auto& puff : puffs) {
        QRadialGradient smoke(QPointF(puff[0], puff[1]), puff[2]);
        smoke.setColorAt(0, QColor(160, 156, 150, 80));
        smoke.setColorAt(1, QColor(190, 186, 180, 0));
        p.setBrush(smoke);
        p.drawEllipse(QPointF(puff[0], puff[1]), puff[2], puff[2]);
    }
    paint_scaled(p, kDryCell, 0, cell);
    // The same curve is drawn twice, the 1.5 wide light stroke over the 5 wide red one, leaving
    // 1.75 of red on either side. With both posts at y = 200, the control point at 60 would put
    // the top of the arc at 130, among the puffs.
    wire(p, minus, plus, QPointF(kW / 2.0, 60), QColor(200, 30, 20), 5);
    wire(p, minus, plus, QPointF(kW / 2.0, 60), QColor(255, 140, 110), 1.5);
    // The sparks go last to cover the wire ends.
    spark(p, minus + QPointF(0, -2), 17);
    spark(p, plus + QPointF(0, -2), 17);
    text_at(p, QPointF(kW / 2.0, 292), QStringLiteral("短路危险"), font(FontFace::Cjk, 26, true),
            QColor(190, 20, 20));
    return s.finish();
}

}  // namespace ampelora::art

// Knife switches on porcelain bases: single throw and double throw.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

#include "drawings.h"
#include "kit.h"

namespace ampelora::art {

namespace {

const QColor kPorcelain{236, 232, 222};

// A U-shaped brass block: the hinge of the blade or the jaw it closes into.
void brass_block(QPainter& p, QPointF c, double w, double h) {
    rounded_box(p, QRectF(c.x() - w / 2, c.y() - h / 2, w, h), kBrass, 1.2);
    p.save();
    p.setPen(QPen(kBrassDark, 0.8));
    p.drawLine(QPointF(c.x(), c.y() - h / 2 + 1), QPointF(c.x(), c.y() + h / 2 - 1));
    p.restore();
}

// The copper blade from its hinge at `pivot`, `length` long, at `degrees`
// (anticlockwise, y up), with its insulating handle facing the viewer.
void blade(QPainter& p, QPointF pivot, double length, double degrees) {
    p.save();
    p.translate(pivot);
    p.rotate(-degrees);
    QLinearGradient g(0, -2.4, 0, 2.4);
    g.setColorAt(0, kCopperLight);
    g.setColorAt(0.5, kCopper);
    g.setColorAt(1, shade(kCopper, 0.55));
    p.setBrush(g);
    p.setPen(QPen(shade(kCopper, 0.45), 0.6));
    p.drawRoundedRect(QRectF(-2.5, -2.2, length + 2.5, 4.4), 1.5, 1.5);
    p.restore();
    // Hinge rivet.
    screw_head(p, pivot, 2.2);
    // Handle: a black grip standing out of the blade near its end.
    const QPointF grip = pivot + dial_direction(degrees) * (length - 12);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(grip + QPointF(1.2, 1.8), 5, 5);
    QRadialGradient hg(grip - QPointF(1.8, 2.2), 7);
    hg.setColorAt(0, QColor(130, 126, 120));
    hg.setColorAt(0.5, QColor(40, 38, 36));
    hg.setColorAt(1, QColor(8, 8, 8));
    p.setBrush(hg);
    p.setPen(QPen(QColor(4, 4, 4), 0.7));
    p.drawEllipse(grip, 4.6, 4.6);
    p.restore();
}

// The jaw's front cheek, drawn over a blade that has closed into it.
void jaw_cheek(QPainter& p, QPointF jaw) {
    rounded_box(p, QRectF(jaw.x() - 2.2, jaw.y() - 3.2, 4.4, 8.2), shade(kBrass, 1.1), 1);
}

// Screws that hold the base down.
void base_screws(QPainter& p, const QRectF& top) {
    screw_head(p, QPointF(top.center().x() - top.width() * 0.2, top.bottom() - 5), 1.9, 20);
    screw_head(p, QPointF(top.center().x() + top.width() * 0.2, top.bottom() - 5), 1.9, 70);
}

void strap(QPainter& p, QPointF a, QPointF b) {
    p.save();
    p.setPen(QPen(kBrassDark, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(kBrass, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.restore();
}

}  // namespace

void draw_spst_switch(QPainter& p, const Frame& f, int state) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width();
    const QRectF top(2, 26, w - 4, 22);
    board(p, top, 5, kPorcelain, 4);
    base_screws(p, top);
    const QPointF pivot(t1.x() + 10, t1.y() - 7);
    const QPointF jaw(t2.x() - 9, pivot.y());
    strap(p, t1, pivot + QPointF(0, 4));
    strap(p, t2, jaw + QPointF(0, 4));
    brass_block(p, pivot + QPointF(0, 1), 6, 8);
    brass_block(p, jaw + QPointF(0, 1), 6, 8);
    const double length = jaw.x() - pivot.x() + 4;
    blade(p, pivot, length, state == 1 ? 0 : 38);
    if (state == 1) jaw_cheek(p, jaw);
    binding_post(p, t1, Knob::Brass, 4.4);
    binding_post(p, t2, Knob::Brass, 4.4);
}

void draw_spdt_switch(QPainter& p, const Frame& f, int state) {
    const QPointF throw1 = pixel_centre(f.terminals[0]), pole = pixel_centre(f.terminals[1]);
    const QPointF throw2 = pixel_centre(f.terminals[2]);
    const double w = f.size.width();
    const QRectF top(1, 28, w - 2, 33);
    board(p, top, 5.5, kPorcelain, 4);
    screw_head(p, QPointF(top.left() + 16, top.bottom() - 6), 1.9, 20);
    screw_head(p, QPointF(top.right() - 16, top.bottom() - 6), 1.9, 70);
    const QPointF pivot(pole.x(), throw1.y() + 0.5);
    const QPointF jaw1(throw1.x() + 12, pivot.y()), jaw2(throw2.x() - 12, pivot.y());
    strap(p, throw1, jaw1 + QPointF(0, 4));
    strap(p, throw2, jaw2 + QPointF(0, 4));
    strap(p, pole, pivot + QPointF(0, 4));
    brass_block(p, jaw1 + QPointF(0, 1), 6, 8);
    brass_block(p, jaw2 + QPointF(0, 1), 6, 8);
    brass_block(p, pivot + QPointF(0, 1), 6, 8);
    const double length = pivot.x() - jaw1.x() + 4;
    const double angle = state == 1 ? 180 : state == 2 ? 0 : 90;
    blade(p, pivot, length, angle);
    if (state == 1) jaw_cheek(p, jaw1);
    if (state == 2) jaw_cheek(p, jaw2);
    binding_post(p, throw1, Knob::Brass, 4.4);
    binding_post(p, throw2, Knob::Brass, 4.4);
    binding_post(p, pole, Knob::Brass, 4.4);
}

}  // namespace ampelora::art

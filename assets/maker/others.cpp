// Fuse holder, diode on its board and the electromagnetic relay.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "drawings.h"
#include "kit.h"

namespace ampelora::art {

namespace {

const QColor kPorcelain{236, 232, 222};

// Saves and restores the painter, so the caller's pen and brush survive. draw_relay uses it for
// both the fixed and the moving contact, and its half height of 1.5 decides when the two appear to
// touch.
void silver_contact(QPainter& p, QPointF c) {
    QRadialGradient g(c - QPointF(0.6, 0.6), 2.4);
    g.setColorAt(0, kSteelLight);
    g.setColorAt(1, QColor(120, 124, 130));
    p.save();
    p.setBrush(g);
    p.setPen(QPen(QColor(90, 94, 100), 0.5));
    p.drawEllipse(c, 2.2, 1.5);
    p.restore();
}

// Strokes the same path twice: 3.0 wide in dark brass, then 1.8 in light brass, which leaves a
// dark edge of 0.6 on either side. The brush must be off, because drawPath would otherwise fill an
// open, bent path as if it were closed.
void brass_strip(QPainter& p, const QPainterPath& path) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBrassDark, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(kBrass, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

}  // namespace

// State 1 draws the blown fuse and any other value the intact wire. The end caps go down first and
// the posts last, so the wire lies over the caps and the posts stay on top.
void draw_fuse(QPainter& p, const Frame& f, int state) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width();
    board(p, QRectF(1, 1, w - 2, 9), 3, kPorcelain, 2.5);
    rounded_box(p, QRectF(t1.x() - 3, 2, 10, 7.5), kBrass, 1.2);
    rounded_box(p, QRectF(t2.x() - 7, 2, 10, 7.5), kBrass, 1.2);
    // The caps reach 7 units inwards from the post centres, so a wire starting at 6 overlaps its
    // cap by 1 and shows no gap.
    const double left = t1.x() + 6, right = t2.x() - 6, mid = (left + right) / 2;
    p.save();
    if (state == 1) {
        // The gradient is fully transparent at radius 11, inside the ellipse's half width of 12,
        // so the scorch mark fades out sideways without a visible edge.
        QRadialGradient scorch(QPointF(mid, 6.5), 11);
        scorch.setColorAt(0, QColor(40, 26, 16, 220));
        scorch.setColorAt(0.5, QColor(90, 60, 30, 120));
        scorch.setColorAt(1, QColor(120, 90, 50, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(scorch);
        p.drawEllipse(QPointF(mid, 6.5), 12, 4.5);
        p.setPen(QPen(QColor(128, 130, 136), 1.2, Qt::SolidLine, Qt::RoundCap));
        // The stubs stop 6 units left and 5 units right of the middle. With a bead of radius 1.4
        // on each end, about 11 - 2.8 = 8.2 units of the wire are seen to be missing.
        p.drawLine(QPointF(left, t1.y()), QPointF(mid - 6, t1.y() + 1));
        p.drawLine(QPointF(right, t2.y()), QPointF(mid + 5, t2.y() + 1.2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 152, 158));
        p.drawEllipse(QPointF(mid - 6, t1.y() + 1), 1.4, 1.4);
        p.drawEllipse(QPointF(mid + 5, t2.y() + 1.2), 1.4, 1.4);
    } else {
        QPainterPath wire;
        wire.moveTo(left, t1.y());
        // A quadratic curve reaches half the offset of its control point, so with level posts the
        // wire sags 1.1 units, not 2.2.
        wire.quadTo(QPointF(mid, t1.y() + 2.2), QPointF(right, t2.y()));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(128, 130, 136), 1.2));
        p.drawPath(wire);
        p.setPen(QPen(QColor(214, 218, 226), 0.4));
        // The highlight is the same path moved up by 0.4. The shift lasts until the restore below,
        // so the posts must be drawn after it or they would move too.
        p.translate(0, -0.4);
        p.drawPath(wire);
    }
    p.restore();
    binding_post(p, t1, Knob::Brass, 3.6);
    binding_post(p, t2, Knob::Brass, 3.6);
}

// The state argument is ignored. The body starts 17 units right of terminal 1 and is 20 long, so
// the posts must be well over 37 units apart for the second lead to show.
void draw_diode(QPainter& p, const Frame& f, int) {
    // Terminal 1 is the anode; the band marks the cathode at terminal 2.
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width();
    board(p, QRectF(1, 1.5, w - 2, 10.5), 3, QColor(64, 104, 84), 2.5);
    const QRectF body(t1.x() + 17, t1.y() - 4, 20, 8);
    p.save();
    p.setPen(QPen(QColor(120, 124, 130), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Both leads run 1 unit into the body, which is painted afterwards and hides their ends.
    p.drawLine(t1, QPointF(body.left() + 1, t1.y()));
    p.drawLine(QPointF(body.right() - 1, t2.y()), t2);
    p.restore();
    cylinder_h(p, body, QColor(36, 34, 34), 3);
    // Measured from the body's right end so that it stays on the cathode side: on a body from 17
    // to 37 the band covers 31.5 to 34.1.
    cylinder_h(p, QRectF(body.right() - 5.5, body.top() + 0.2, 2.6, body.height() - 0.4), QColor(200, 204, 210));
    // The printed symbol: anode triangle and cathode bar.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kPaperWhite);
    const double sx = body.left() - 9, sy = t1.y();
    p.drawPolygon(QPolygonF({QPointF(sx - 2.5, sy - 2.5), QPointF(sx - 2.5, sy + 2.5), QPointF(sx + 1.8, sy)}));
    p.drawRect(QRectF(sx + 1.8, sy - 2.5, 0.9, 5));
    p.restore();
    binding_post(p, t1, Knob::Red, 3.6);
    binding_post(p, t2, Knob::Black, 3.6);
}

// Terminals 0 and 1 feed the coil, 2 and 3 the contacts. State 1 means pulled in and any other
// value released; it changes the spring, the armature, the moving contact and the start of the
// braid, which have to agree with each other.
void draw_relay(QPainter& p, const Frame& f, int state) {
    const QPointF coil1 = pixel_centre(f.terminals[0]), coil2 = pixel_centre(f.terminals[1]);
    const QPointF contact1 = pixel_centre(f.terminals[2]), contact2 = pixel_centre(f.terminals[3]);
    const double w = f.size.width();
    const bool pulled = state == 1;
    board(p, QRectF(1, 44, w - 2, 9.5), 4, kBakelite, 2.5);
    // Leaves 8 units above contact 1 and 8 below contact 2, so contact 2 must be the lower of the
    // two.
    rounded_box(p, QRectF(contact1.x() - 7, contact1.y() - 8, 13, contact2.y() - contact1.y() + 16),
                QColor(70, 66, 62), 2);
    // Iron yoke on the left; the armature hinges on its top.
    const QPointF hinge(6, 11);
    cylinder_v(p, QRectF(3.5, 10, 5, 35), kSteelDark, 1);
    cylinder_h(p, QRectF(3.5, 13.5, 11, 4.5), kSteelDark, 1);
    // Coil with its flanges and core.
    const QRectF coil(10, 18.5, 21, 25);
    cylinder_v(p, coil, kCopper, 1);
    p.save();
    p.setPen(QPen(shade(kCopper, 0.55), 0.5));
    for (double y = coil.top() + 1; y < coil.bottom(); y += 1.3)
        p.drawLine(QPointF(coil.left() + 0.5, y), QPointF(coil.right() - 0.5, y));
    p.restore();
    // The flanges are painted after the winding and overlap it by 1 unit at either end, which
    // hides the edges of the coil.
    cylinder_v(p, QRectF(8.5, 16.5, 24, 3), QColor(40, 38, 36), 1);
    cylinder_v(p, QRectF(8.5, 42.5, 24, 3), QColor(40, 38, 36), 1);
    cylinder_v(p, QRectF(16, 14, 9, 3), kSteel, 0.5);
    // Coil leads down to the posts.
    p.save();
    p.setPen(QPen(kCopper, 1.0));
    p.drawLine(QPointF(12, 44), coil1);
    p.drawLine(QPointF(29, 44), coil2);
    p.restore();
    // Fixed contact on its bracket from contact 1.
    const double tip_x = 62;
    QPainterPath fixed;
    fixed.moveTo(contact1);
    fixed.lineTo(tip_x, contact1.y());
    fixed.lineTo(tip_x, 19);
    brass_strip(p, fixed);
    silver_contact(p, QPointF(tip_x, 18));
    // Return spring pushing the armature up.
    p.save();
    p.setPen(QPen(kSteel, 0.9));
    QPainterPath spring;
    // Matches the underside of the armature at x = 46: about 14.2 when level, and about 9 when
    // tilted by 7.5 degrees. A new angle or hinge needs new values here.
    const double top = pulled ? 14 : 9;
    spring.moveTo(46, 44);
    // Eight zigzag points at full steps; dividing by 8.5 leaves half a step for the last line back
    // to the middle. Released, a step is 35 / 8.5 = 4.1, so point 8 lies at about 11.1 and the end
    // at 9.
    for (int k = 1; k <= 8; ++k) spring.lineTo(k % 2 ? 43.5 : 48.5, 44 - k * (44 - top) / 8.5);
    spring.lineTo(46, top);
    p.drawPath(spring);
    p.restore();
    // Armature: level on the core when pulled in, tilted up when released.
    const double angle = pulled ? 0 : 7.5;
    const double length = tip_x + 3 - hinge.x();
    p.save();
    p.translate(hinge);
    // Qt turns clockwise for positive angles because y grows downwards, so the minus sign lifts
    // the free end.
    p.rotate(-angle);
    QLinearGradient ag(0, 0, 0, 3.2);
    ag.setColorAt(0, kSteelLight);
    ag.setColorAt(1, kSteelDark);
    p.setBrush(ag);
    p.setPen(QPen(kSteelDark, 0.6));
    p.drawRoundedRect(QRectF(-1.5, 0, length + 1.5, 3.2), 0.8, 0.8);
    p.restore();
    // The rotation has been undone by now, so the tip is worked out again in board coordinates
    // from the same angle. Level, it is at (62, 11); tilted, at about (61.5, 3.7).
    const QPointF tip = hinge + dial_direction(angle) * (tip_x - hinge.x());
    // Pulled in, the moving contact is centred at y = 15.2 and reaches down to 16.7, just meeting
    // the fixed one, whose top is 16.5. Released, it sits at about 7.9 and the gap is plain.
    silver_contact(p, tip + QPointF(0, 4.2));
    screw_head(p, hinge + QPointF(0, 1.5), 1.8);
    // Flexible lead from the armature to contact 2.
    QPainterPath braid;
    // Starting from the tip makes the braid follow the armature in both states, while its other
    // end stays at contact 2.
    braid.moveTo(tip + QPointF(3, 2));
    braid.cubicTo(tip + QPointF(14, 6), QPointF(contact2.x() - 12, contact2.y() - 8),
                  QPointF(contact2.x() - 3, contact2.y()));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade(kCopper, 0.6), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(braid);
    p.setPen(QPen(kCopperLight, 0.7, Qt::DotLine, Qt::RoundCap));
    p.drawPath(braid);
    p.restore();
    for (const QPointF t : {coil1, coil2, contact1, contact2}) binding_post(p, t, Knob::Brass, 4.0);
}

}  // namespace ampelora::art

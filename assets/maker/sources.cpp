// Dry cells, storage batteries, the 9 V battery and the power supply.
// Terminal 2 is the positive one on every source.
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "drawings.h"
#include "kit.h"

namespace ampelora::art {

namespace {

const QColor kHolderBlue{52, 78, 132};
const QColor kCaseGrey{196, 198, 190};

// One round cell lying along x, positive end on the right.
void lying_cell(QPainter& p, const QRectF& r, QColor wrapper, const QString& label) {
    // The positive nub sticks out past the right edge of r by 18% of its height, so callers must
    // leave room there. For a cell 17 high that is about 3 pixels.
    const double nub = r.height() * 0.18;
    // Starts half a pixel inside r and is drawn before the case, so no gap shows where they meet.
    cylinder_h(p, QRectF(r.right() - 0.5, r.center().y() - r.height() * 0.2, nub + 0.5, r.height() * 0.4),
               kSteel, 1);
    cylinder_h(p, QRectF(r.left(), r.top(), r.width(), r.height()), kSteel, 2);
    // Leaves bare steel at both ends, 6% of the width on the left and 8% on the right: 3 and 4
    // pixels on a cell 50 wide.
    const QRectF body = r.adjusted(r.width() * 0.06, 0, -r.width() * 0.08, 0);
    cylinder_h(p, body, wrapper, 1);
    // A gold band near the positive end, as on the wrappers of school cells.
    cylinder_h(p, QRectF(body.right() - body.width() * 0.2, body.top(), body.width() * 0.09, body.height()),
               QColor(214, 170, 60));
    // The text sits 8% of the body width left of the middle to keep clear of the gold band, which
    // runs from 80% to 89% of the body, with the plus mark beyond it at 95%.
    if (!label.isEmpty())
        text_at(p, QPointF(body.center().x() - body.width() * 0.08, body.center().y() + 0.5), label,
                font(FontFace::Latin, r.height() * 0.5, true), kPaperWhite);
    plus_mark(p, QPointF(body.right() - body.width() * 0.05, body.center().y()), r.height() * 0.3, kPaperWhite);
    minus_mark(p, QPointF(body.left() + body.width() * 0.06, body.center().y()), r.height() * 0.3, kPaperWhite);
}

// A spring-brass contact strip of a cell holder.
void contact_strip(QPainter& p, double x, double top, double bottom) {
    cylinder_v(p, QRectF(x - 1.2, top, 2.4, bottom - top), kBrass, 1);
}

// A box seen from the front and a little above: top face, front face, right side.
struct BoxView {
    QRectF front;
    QPointF depth;  // from the front top edge to the back top edge
};

// The top and right faces are the front rectangle's edges shifted by depth, so depth must point
// right and up (x positive, y negative) for both to show. The front is painted last and its
// outline covers the shared edges.
void draw_box(QPainter& p, const BoxView& b, QColor top, QColor front, QColor side) {
    const QPointF d = b.depth;
    const QRectF& f = b.front;
    p.save();
    p.setPen(QPen(shade(front, 0.45), 0.7));
    QPolygonF top_face({f.topLeft(), f.topRight(), f.topRight() + d, f.topLeft() + d});
    QLinearGradient tg(f.topLeft(), f.topLeft() + d);
    tg.setColorAt(0, shade(top, 1.15));
    tg.setColorAt(1, shade(top, 0.9));
    p.setBrush(tg);
    p.drawPolygon(top_face);
    QPolygonF side_face({f.topRight(), f.topRight() + d, f.bottomRight() + d, f.bottomRight()});
    // Shaded across the depth only; the side face is as wide as d.x().
    QLinearGradient sg(f.topRight(), f.topRight() + QPointF(d.x(), 0));
    sg.setColorAt(0, shade(side, 0.9));
    sg.setColorAt(1, shade(side, 0.6));
    p.setBrush(sg);
    p.drawPolygon(side_face);
    QLinearGradient fg(f.left(), 0, f.right(), 0);
    fg.setColorAt(0, shade(front, 1.2));
    fg.setColorAt(0.4, front);
    fg.setColorAt(1, shade(front, 0.8));
    p.setBrush(fg);
    p.drawRect(f);
    p.restore();
}

// The ellipse is flattened to 70% of its width so the cap looks seen from a little above, and the
// gradient's centre is moved up and left to give a highlight there.
void vent_cap(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(QPen(QColor(20, 20, 20), 0.6));
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.4), r * 1.3);
    g.setColorAt(0, QColor(120, 120, 116));
    g.setColorAt(1, QColor(28, 28, 26));
    p.setBrush(g);
    p.drawEllipse(c, r, r * 0.7);
    p.setPen(QPen(QColor(10, 10, 10), 0.8));
    p.drawLine(c - QPointF(r * 0.5, 0), c + QPointF(r * 0.5, 0));
    p.restore();
}

// With no small text the big one fills the plate at 62% of its height, 9.3 for a plate 15 high.
// With both, they share it at 42% and 30%. The big text uses the Latin face and the small one the
// Cjk face, so Chinese text belongs in the second.
void label_plate(QPainter& p, const QRectF& r, const QString& big, const QString& small) {
    p.save();
    p.setPen(QPen(QColor(120, 100, 60), 0.6));
    p.setBrush(QColor(238, 226, 190));
    p.drawRoundedRect(r, 1.5, 1.5);
    const double h = r.height();
    if (small.isEmpty()) {
        text_at(p, r.center(), big, font(FontFace::Latin, h * 0.62, true), QColor(150, 20, 20));
    } else {
        text_at(p, QPointF(r.center().x(), r.top() + h * 0.34), big, font(FontFace::Latin, h * 0.42, true),
                QColor(150, 20, 20));
        text_at(p, QPointF(r.center().x(), r.top() + h * 0.74), small, font(FontFace::Cjk, h * 0.3),
                QColor(40, 40, 40));
    }
    p.restore();
}

// The lead plates seen through a clear cell case, with the acid level.
void cell_plates(QPainter& p, const QRectF& inside) {
    p.save();
    p.setPen(Qt::NoPen);
    // The acid is half transparent and goes down first, with the plates over it. Its surface is at
    // 12% of the height while the plates begin at 6%, so their tops stand out of the liquid.
    p.setBrush(QColor(170, 190, 200, 150));
    p.drawRect(QRectF(inside.left(), inside.top() + inside.height() * 0.12, inside.width(),
                      inside.height() * 0.88));
    // An odd count makes both outer plates grey: five grey ones with four brown ones between them.
    const int n = 9;
    for (int k = 0; k < n; ++k) {
        const double w = inside.width() / n;
        // Each plate takes 64% of its share of the width with 18% free on either side, which
        // leaves even gaps between neighbours.
        const QRectF plate(inside.left() + k * w + w * 0.18, inside.top() + inside.height() * 0.06, w * 0.64,
                           inside.height() * 0.86);
        p.setBrush(k % 2 ? QColor(110, 62, 40) : QColor(88, 90, 94));
        p.drawRect(plate);
    }
    // The surface line is drawn again over the plates, which have covered the top edge of the
    // acid.
    p.setPen(QPen(QColor(230, 240, 250, 200), 0.8));
    p.drawLine(QPointF(inside.left(), inside.top() + inside.height() * 0.12),
               QPointF(inside.right(), inside.top() + inside.height() * 0.12));
    p.restore();
}

}  // namespace

// The unnamed last argument is the state, which this picture and the other sources ignore: they
// look the same in any state. Positions across are measured from the terminals, so the posts stay
// where wires attach. The posts are painted after the cell and strips, so they lie on top.
void draw_dry_cell(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    board(p, QRectF(1, 3, f.size.width() - 2, 20), 4, kHolderBlue, 3);
    contact_strip(p, t1.x() + 6.5, 4.5, 21);
    contact_strip(p, t2.x() - 6.5, 4.5, 21);
    // The cell starts 8 right of t1 and ends 11 left of t2. Its nub adds about 3, so it stops just
    // short of the strip, whose near edge is 7.7 from t2. Changing the height changes the nub and
    // so this fit.
    lying_cell(p, QRectF(t1.x() + 8, 4, t2.x() - t1.x() - 19, 17), QColor(196, 36, 32), QStringLiteral("1.5V"));
    binding_post(p, t1, Knob::Black, 4.2);
    binding_post(p, t2, Knob::Red, 4.2);
    minus_mark(p, QPointF(t1.x(), 20.5), 4, kPaperWhite);
    plus_mark(p, QPointF(t2.x(), 20.5), 4, kPaperWhite);
}

void draw_dry_battery_pack(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width(), h = f.size.height();
    board(p, QRectF(1, 1, w - 2, h - 6), 4, kHolderBlue, 3);
    // Four cells in two rows, joined in series by the holder's strips.
    const double left = t1.x() + 8, right = t2.x() - 8;
    // Splits the space between the strips into two cells and their gaps. If the strips are 106
    // apart, cell_w is 50 and each cell is drawn 48 wide, at left + 2 and left + 54. That leaves 4
    // pixels after each cell for its nub.
    const double cell_w = (right - left - 6) / 2;
    for (int row = 0; row < 2; ++row) {
        // The first row ends at h / 2 - 1.5 and the second begins at h / 2 - 0.5, so one pixel of
        // the holder shows between them.
        const double top = row == 0 ? 3.5 : h / 2 - 0.5;
        for (int k = 0; k < 2; ++k) {
            const double x = left + 2 + k * (cell_w + 2);
            lying_cell(p, QRectF(x, top, cell_w - 2, h / 2 - 5), QColor(196, 36, 32), QStringLiteral("1.5V"));
        }
    }
    // Drawn after the cells, so the strips lie over anything that reaches them.
    contact_strip(p, left, 3, h - 6);
    contact_strip(p, right, 3, h - 6);
    binding_post(p, t1, Knob::Black, 4.2);
    binding_post(p, t2, Knob::Red, 4.2);
    minus_mark(p, QPointF(t1.x(), t1.y() + 9), 4, kPaperWhite);
    plus_mark(p, QPointF(t2.x(), t2.y() + 9), 4, kPaperWhite);
}

// Painted from the inside out: case, plates, gloss, label, then the lid, cap and posts. The order
// matters, because the gloss has to cover the plates to make them look enclosed, while the label
// has to cover the gloss to look stuck on the outside.
void draw_storage_battery(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width(), h = f.size.height();
    // Clear case with the plates inside, a black lid on top.
    const QRectF the_case(6, 18, w - 12, h - 20);
    p.save();
    p.setPen(QPen(QColor(90, 100, 100), 0.8));
    p.setBrush(QColor(214, 222, 220));
    p.drawRoundedRect(the_case, 2, 2);
    p.restore();
    // The inset keeps a rim of the case visible round the acid and plates, wider at the top than
    // at the bottom.
    cell_plates(p, the_case.adjusted(3, 4, -3, -3));
    p.save();
    // A white streak that is strongest at 15% of the width and gone at 30%. Beyond the last stop
    // the gradient keeps its final colour, which is fully transparent, so the rest of the case is
    // unchanged.
    QLinearGradient gloss(the_case.left(), 0, the_case.right(), 0);
    gloss.setColorAt(0, QColor(255, 255, 255, 0));
    gloss.setColorAt(0.15, QColor(255, 255, 255, 110));
    gloss.setColorAt(0.3, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.setPen(Qt::NoPen);
    p.drawRect(the_case);
    p.restore();
    label_plate(p, QRectF(w / 2 - 12, h * 0.52, 24, 15), QStringLiteral("2V"), QString());
    // The lid spans y from 11 to 18 and so meets the top edge of the case.
    board(p, QRectF(4, 11, w - 8, 7), 3, kBakelite, 2);
    vent_cap(p, QPointF(w / 2, 14), 3.2);
    standing_post(p, t1, 14.5, Knob::Black);
    standing_post(p, t2, 14.5, Knob::Red);
    minus_mark(p, QPointF(t1.x() - 9, 15), 4, kPaperWhite);
    plus_mark(p, QPointF(t2.x() + 9, 15), 4, kPaperWhite);
}

// Most of this picture is laid out in fixed coordinates round the box below, so moving or resizing
// the box means moving the links, caps and plate by hand. The posts and their marks follow the
// terminals.
void draw_storage_battery_pack(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double h = f.size.height();
    // Three cells in one hard-rubber case, seen from the front left, so the
    // positive post stands further back than the negative one.
    const BoxView box{QRectF(4, 28, 60, h - 32), QPointF(20, -20)};
    draw_box(p, box, QColor(62, 62, 60), QColor(34, 34, 34), QColor(30, 30, 30));
    const QPointF d = box.depth;
    p.save();
    p.setPen(QPen(QColor(16, 16, 16), 1.2));
    for (int k = 1; k < 3; ++k) {
        // The two dividers start at x = 24 and x = 44. The product is already a double when it is
        // divided by 3, so nothing is cut off for other widths.
        const QPointF a(box.front.left() + box.front.width() * k / 3, box.front.top());
        // Each divider goes back across the top face along the depth and then down the front, so
        // the two parts meet at the front edge.
        p.drawLine(a, a + d);
        p.drawLine(a, QPointF(a.x(), box.front.bottom()));
    }
    p.restore();
    // Lead links from cell to cell.
    p.save();
    p.setPen(QPen(QColor(110, 112, 116), 2.4, Qt::SolidLine, Qt::RoundCap));
    // Each link crosses one divider. The first divider holds the points where x + y is 52, and
    // this link goes from a sum of 45 to one of 62; the second link crosses the other divider, at
    // 72, in the same way.
    p.drawLine(QPointF(29, 16), QPointF(40, 22));
    p.drawLine(QPointF(48, 12), QPointF(58, 18));
    p.restore();
    vent_cap(p, QPointF(31, 21), 3.0);
    vent_cap(p, QPointF(46, 19), 3.0);
    vent_cap(p, QPointF(63, 22), 3.0);
    // The name only: the cell count, and so the voltage, is the record's.
    const QRectF plate(12, 52, 44, 26);
    // Called only for the empty plate. The name is written separately because it needs the Cjk
    // face at a size and weight of its own, and label_plate sets its big text in the Latin face.
    label_plate(p, plate, QString(), QString());
    text_at(p, plate.center(), QStringLiteral("蓄电池组"), font(FontFace::Cjk, 9.5, true), QColor(150, 20, 20));
    // The height passed follows each terminal's own y, so the two posts can stand at different
    // depths on the top face.
    standing_post(p, t1, t1.y() + 6, Knob::Black);
    standing_post(p, t2, t2.y() + 6, Knob::Red);
    minus_mark(p, QPointF(t1.x() - 8, t1.y() + 5), 4, kPaperWhite);
    plus_mark(p, QPointF(t2.x() + 9, t2.y() + 5), 4, kPaperWhite);
}

// The body is painted first, then the steel plate over its top edge, then the studs on the plate.
void draw_nine_volt_battery(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width(), h = f.size.height();
    const QRectF body(5, 12, w - 10, h - 14);
    p.save();
    // Dark at both sides and lightest at 30% across, which makes the flat rectangle look rounded
    // and lit from the left.
    QLinearGradient g(body.left(), 0, body.right(), 0);
    g.setColorAt(0, QColor(20, 40, 90));
    g.setColorAt(0.3, QColor(60, 96, 170));
    g.setColorAt(1, QColor(14, 28, 66));
    p.setBrush(g);
    p.setPen(QPen(QColor(10, 16, 40), 0.8));
    p.drawRoundedRect(body, 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 180, 40));
    p.drawRect(QRectF(body.left() + 0.5, body.top() + body.height() * 0.62, body.width() - 1, 6));
    p.restore();
    text_at(p, QPointF(w / 2, body.top() + body.height() * 0.36), QStringLiteral("9V"),
            font(FontFace::Latin, 13, true), QColor(250, 210, 60));
    text_at(p, QPointF(w / 2, body.top() + body.height() * 0.85), QStringLiteral("6F22"),
            font(FontFace::Latin, 7), QColor(220, 226, 240));
    // Steel top plate with the snap studs: hexagonal negative, round positive.
    cylinder_h(p, QRectF(4.5, 9, w - 9, 6), kSteel, 1.5);
    p.save();
    QPolygonF hex;
    for (int k = 0; k < 6; ++k) {
        // Corners are 60 degrees apart and start straight to the right: the first is at (4.4, 0)
        // from the terminal, the second at about (2.2, 3.8).
        const double a = k * std::numbers::pi / 3;
        hex << t1 + QPointF(4.4 * std::cos(a), 4.4 * std::sin(a));
    }
    // The neck of the stud comes before the hexagon, which then hides its upper end. The positive
    // stud is built in the same order.
    cylinder_v(p, QRectF(t1.x() - 3.6, t1.y(), 7.2, 8), kSteel);
    p.setBrush(kSteelLight);
    p.setPen(QPen(kSteelDark, 0.7));
    p.drawPolygon(hex);
    p.setBrush(QColor(60, 64, 70));
    p.drawEllipse(t1, 2.8, 2.8);
    cylinder_v(p, QRectF(t2.x() - 2.8, t2.y(), 5.6, 8), kSteel);
    p.setBrush(kSteelLight);
    p.drawEllipse(t2, 3.4, 3.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kPostTip);
    // Both tips are centred on the terminals, so a wire ending there meets the middle of the stud.
    p.drawEllipse(t1, 2.0, 2.0);
    p.drawEllipse(t2, 2.0, 2.0);
    p.restore();
    minus_mark(p, QPointF(t1.x() - 0.5, 19), 4, kPaperWhite);
    plus_mark(p, QPointF(t2.x(), 19), 4, kPaperWhite);
}

// The case, panel and posts follow the frame, but the dial, window, switch and lamp have fixed
// places. A change of the frame's size would not move them.
void draw_power_supply(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width(), h = f.size.height();
    rounded_box(p, QRectF(1, 7, w - 2, h - 8), kCaseGrey, 3);
    // Front panel.
    const QRectF panel(4, 13, w - 8, h - 17);
    p.save();
    QLinearGradient pg(0, panel.top(), 0, panel.bottom());
    pg.setColorAt(0, QColor(58, 84, 112));
    pg.setColorAt(1, QColor(34, 54, 78));
    p.setBrush(pg);
    p.setPen(QPen(QColor(24, 34, 50), 0.8));
    p.drawRoundedRect(panel, 2, 2);
    p.restore();
    // Voltage dial with its scale.
    const QPointF knob(22, 27.5);
    p.save();
    p.setPen(QPen(QColor(230, 236, 240), 0.8));
    // Thirteen ticks cover 270 degrees, from 225 for k = 0 through 90 for k = 6 to -45 for k = 12.
    // Every third one is longer, which makes five long ticks.
    for (int k = 0; k <= 12; ++k) {
        const QPointF d = dial_direction(225 - k * 22.5);
        p.drawLine(knob + d * 9.2, knob + d * (k % 3 == 0 ? 11.8 : 10.8));
    }
    p.restore();
    p.save();
    QRadialGradient kg(knob - QPointF(2, 2.5), 9);
    kg.setColorAt(0, QColor(110, 110, 110));
    kg.setColorAt(1, QColor(16, 16, 16));
    p.setBrush(kg);
    p.setPen(QPen(QColor(8, 8, 8), 0.8));
    p.drawEllipse(knob, 7.5, 7.5);
    p.setPen(QPen(QColor(250, 250, 250), 1.4, Qt::SolidLine, Qt::RoundCap));
    // The pointer is fixed at 120 degrees, between the fifth tick (135) and the sixth (112.5), and
    // does not follow any setting.
    p.drawLine(knob, knob + dial_direction(120) * 6.5);
    p.restore();
    // Read-out window, switch and pilot lamp.
    p.save();
    p.setBrush(QColor(18, 30, 22));
    p.setPen(QPen(QColor(150, 160, 170), 1));
    p.drawRoundedRect(QRectF(40, 17, 34, 11), 1.5, 1.5);
    p.restore();
    // No voltage on the display: the supply gives whatever its record says.
    text_at(p, QPointF(57, 22.8), QStringLiteral("DC"), font(FontFace::Latin, 7.5, true), QColor(110, 240, 130));
    rounded_box(p, QRectF(42, 31, 9, 6), QColor(30, 30, 30), 1.2);
    p.save();
    // The gradient is given in picture coordinates, so its centre has to move together with the
    // ellipse below.
    QRadialGradient lamp(QPointF(66, 34), 3.5);
    lamp.setColorAt(0, QColor(255, 190, 170));
    lamp.setColorAt(1, QColor(190, 20, 20));
    p.setBrush(lamp);
    p.setPen(QPen(QColor(90, 10, 10), 0.6));
    p.drawEllipse(QPointF(66, 34), 2.6, 2.6);
    p.restore();
    standing_post(p, t1, 10, Knob::Black);
    standing_post(p, t2, 10, Knob::Red);
    // These marks lie on the light case, so they are dark and red and not white as on the
    // batteries.
    minus_mark(p, QPointF(t1.x() - 9.5, 10), 4, QColor(30, 30, 30));
    plus_mark(p, QPointF(t2.x() + 9.5, 10), 4, QColor(190, 20, 20));
}

}  // namespace ampelora::art

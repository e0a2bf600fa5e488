// Resistor on its board, sliding rheostat, resistance wire, resistance box
// and the resistance box's dial panel.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "drawings.h"
#include "kit.h"

namespace ampelora::art {

namespace {

const QColor kCastIron{92, 104, 112};
const QColor kCeramic{236, 226, 200};

void lead(QPainter& p, QPointF a, QPointF b, double width = 1.3) {
    p.save();
    p.setPen(QPen(QColor(120, 124, 130), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(QColor(220, 224, 230), width * 0.35, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a - QPointF(0, width * 0.25), b - QPointF(0, width * 0.25));
    p.restore();
}

// A knurled decade knob with its pointer; digit 0 points up, digits run
// clockwise, 36 degrees apart. A negative digit leaves the pointer off.
void decade_knob(QPainter& p, QPointF c, double r, int digit) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(r * 0.08, r * 0.12), r * 1.02, r * 1.02);
    QRadialGradient rim(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
    rim.setColorAt(0, QColor(110, 108, 104));
    rim.setColorAt(1, QColor(14, 14, 14));
    p.setBrush(rim);
    p.setPen(QPen(QColor(6, 6, 6), 0.8));
    p.drawEllipse(c, r, r);
    // The lower limit keeps the knurling visible on small knobs: at radius 8 the factor alone
    // would give 0.48.
    p.setPen(QPen(QColor(80, 78, 76), std::max(0.5, r * 0.06)));
    // The box drawing uses radius 8 and gets 24 ridges, 15 degrees apart; the dial panel uses
    // radius 26 and gets 48, 7.5 degrees apart. The full number on the small knob would run
    // together.
    const int teeth = r > 14 ? 48 : 24;
    for (int k = 0; k < teeth; ++k) {
        const QPointF d = dial_direction(k * 360.0 / teeth);
        p.drawLine(c + d * (r * 0.82), c + d * (r * 0.98));
    }
    QRadialGradient top(c - QPointF(r * 0.25, r * 0.3), r);
    top.setColorAt(0, QColor(96, 94, 90));
    top.setColorAt(1, QColor(26, 26, 26));
    p.setBrush(top);
    p.setPen(QPen(QColor(8, 8, 8), 0.6));
    p.drawEllipse(c, r * 0.74, r * 0.74);
    // This early exit needs its own restore to balance the save at the top; without it the caller
    // would go on with the knob's pen and brush.
    if (digit < 0) {
        p.restore();
        return;
    }
    // dial_direction has 90 degrees pointing up and grows anticlockwise, so clockwise digits are
    // subtracted. Starting from 450 instead of 90 keeps the value positive, because fmod would
    // keep a minus sign: digit 0 gives 90, digit 3 gives 342, digit 9 gives 126.
    const double a = std::fmod(450 - 36.0 * digit, 360);
    p.setPen(QPen(kPaperWhite, std::max(0.9, r * 0.12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dial_direction(a) * (r * 0.2), c + dial_direction(a) * (r * 0.72));
    p.restore();
}

}  // namespace

// The body stretches with the terminals, leaving 18 units for each lead, so the posts must be more
// than 36 units apart. The state is ignored.
void draw_resistor(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width();
    wood_board(p, QRectF(0.5, 1, w - 1, 16.5), 3.5);
    const QRectF body(t1.x() + 18, t1.y() - 5.5, t2.x() - t1.x() - 36, 11);
    // Both leads reach 2 units into the body, which has to be painted after them to cover their
    // ends.
    lead(p, t1, QPointF(body.left() + 2, t1.y()));
    lead(p, QPointF(body.right() - 2, t2.y()), t2);
    cylinder_h(p, body, QColor(214, 190, 146), 4.5);
    // Colour code of a one-ohm resistor: brown, black, gold, gold.
    const QColor bands[] = {QColor(120, 64, 24), QColor(20, 20, 20), QColor(204, 160, 40), QColor(204, 160, 40)};
    const double xs[] = {0.2, 0.34, 0.48, 0.78};
    // Brown, black and gold read as 10 times 0.1, or 1 ohm. Positions are fractions of the body
    // length, so the bands move with it; the wider gap before the last one marks it as the
    // tolerance band and shows which end to read from. bands and xs must both keep four entries.
    for (int k = 0; k < 4; ++k)
        cylinder_h(p, QRectF(body.left() + body.width() * xs[k], body.top() + 0.3, body.width() * 0.08,
                             body.height() - 0.6),
                   bands[k]);
    binding_post(p, t1, Knob::Brass, 4.3);
    binding_post(p, t2, Knob::Brass, 4.3);
}

// The wire and the rule both follow the terminal positions, so a wider frame stretches them
// without other changes. The state is ignored.
void draw_resistance_wire(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width();
    wood_board(p, QRectF(0.5, 4, w - 1, 16), 3.5);
    // Metre rule under the wire.
    const QRectF rule(t1.x() + 6, t1.y() + 3, t2.x() - t1.x() - 12, 5.5);
    p.save();
    p.setBrush(QColor(244, 236, 206));
    p.setPen(QPen(QColor(150, 130, 90), 0.5));
    p.drawRect(rule);
    // Draws 31 marks for 30 equal parts, counting both ends. Multiples of ten are tested first
    // because they are multiples of five too: 0, 10, 20 and 30 get the long mark, 5, 15 and 25 the
    // middle one.
    for (int k = 0; k <= 30; ++k) {
        const double x = rule.left() + rule.width() * k / 30;
        p.setPen(QPen(kInk, 0.6));
        p.drawLine(QPointF(x, rule.top()), QPointF(x, rule.top() + (k % 10 == 0 ? 4 : k % 5 == 0 ? 3 : 1.8)));
    }
    p.restore();
    // Clamping blocks and the stretched nichrome wire.
    for (const QPointF t : {t1, t2}) rounded_box(p, QRectF(t.x() - 3.5, t.y() - 4, 7, 8.5), kBrass, 1.2);
    // The wire is drawn over the clamping blocks and before the posts, so it appears to cross the
    // brass and end under the knobs.
    p.save();
    p.setPen(QPen(QColor(70, 70, 78), 1.5));
    p.drawLine(t1, t2);
    p.setPen(QPen(QColor(214, 218, 228), 0.5));
    p.drawLine(t1 - QPointF(0, 0.35), t2 - QPointF(0, 0.35));
    p.restore();
    binding_post(p, t1, Knob::Brass, 3.4);
    binding_post(p, t2, Knob::Brass, 3.4);
}

// The state is ignored, and the slider itself is not part of this picture. Tube, winding, end
// stands, bar and posts are painted in that order, each covering the edges of what lies behind it.
void draw_rheostat(QPainter& p, const Frame& f, int) {
    // Terminals: C, D on the bar; A, B on the coil ends.
    const QPointF c = pixel_centre(f.terminals[0]), d = pixel_centre(f.terminals[1]);
    const QPointF a = pixel_centre(f.terminals[2]), b = pixel_centre(f.terminals[3]);
    const double h = f.size.height();
    // Porcelain tube wound with enamelled wire.
    const QRectF tube(a.x() + 6, c.y() + 2.5, b.x() - a.x() - 12, 26);
    cylinder_h(p, tube, kCeramic, 3);
    p.save();
    // Keeps the slanted turns off the last 5 units at either end, where bare ceramic shows. The
    // clip also limits the shading and the bright track, and it must be lifted by the restore
    // before the stands and posts are drawn outside it.
    p.setClipRect(tube.adjusted(5, 0.5, -5, -0.5));
    // Each turn is a dark line with a thin light one 0.3 to its left, both leaning 0.9 units to
    // the right over the height of the tube. The spacing of 1.55 leaves a dark groove between
    // neighbours.
    for (double x = tube.left() + 5; x < tube.right() - 4; x += 1.55) {
        p.setPen(QPen(QColor(140, 70, 30), 1.0));
        p.drawLine(QPointF(x, tube.top()), QPointF(x + 0.9, tube.bottom()));
        p.setPen(QPen(QColor(214, 132, 76), 0.45));
        p.drawLine(QPointF(x - 0.3, tube.top()), QPointF(x + 0.6, tube.bottom()));
    }
    // Flat lines alone would make the winding look level. This translucent layer darkens the top
    // and bottom and lightens the part near 0.3 of the height, giving it a round shape.
    QLinearGradient round(0, tube.top(), 0, tube.bottom());
    round.setColorAt(0, QColor(0, 0, 0, 70));
    round.setColorAt(0.3, QColor(255, 240, 220, 90));
    round.setColorAt(0.6, QColor(0, 0, 0, 0));
    round.setColorAt(1, QColor(0, 0, 0, 120));
    p.fillRect(tube, round);
    // The bright track where the slider has worn off the enamel.
    p.setPen(QPen(QColor(240, 176, 120), 1.2));
    // Drawn after the shading so that the dark top edge does not dull it. The line runs the full
    // length of the tube, but the clip trims it to the winding.
    p.drawLine(QPointF(tube.left(), tube.top() + 1.5), QPointF(tube.right(), tube.top() + 1.5));
    p.restore();
    // Cast end stands.
    for (const double x : {a.x() - 4, b.x() - 7}) {
        // Each stand is 11 wide and overlaps the tube by 1 unit: on the left it ends at a.x + 7
        // while the tube starts at a.x + 6. The right side mirrors this.
        rounded_box(p, QRectF(x, 2, 11, h - 3), kCastIron, 2.5);
        screw_head(p, QPointF(x + 5.5, h - 6), 2.2);
    }
    // Metal bar the slider runs on.
    cylinder_h(p, QRectF(c.x() - 2, c.y() - 2.8, d.x() - c.x() + 4, 5.8), kSteel, 1);
    binding_post(p, c, Knob::Brass, 4.0);
    binding_post(p, d, Knob::Brass, 4.0);
    binding_post(p, a, Knob::Brass, 4.0);
    binding_post(p, b, Knob::Brass, 4.0);
}

// A small fixed picture of the box: the state is ignored and it does not show the resistance that
// is set. resistance_box_panel draws the same six decades at a larger size.
void draw_resistance_box(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width(), h = f.size.height();
    wood_board(p, QRectF(0.5, 0.5, w - 1, h - 6), 5);
    const QRectF panel(13, 3, w - 16, h - 11.5);
    rounded_box(p, panel, QColor(34, 34, 34), 2);
    static const char* const decades[] = {"×1", "×10", "×100", "×1000", "×10000", "×100000"};
    for (int k = 0; k < 6; ++k) {
        // Six knobs in two rows of three. The column centres lie at 1/6, 1/2 and 5/6 of the panel
        // width, and k below 3 selects the upper row.
        const double cx = panel.left() + panel.width() * ((k % 3) + 0.5) / 3;
        const double cy = panel.top() + panel.height() * (k < 3 ? 0.27 : 0.72);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(kPaperWhite);
        for (int digit = 0; digit < 10; ++digit)
            p.drawEllipse(QPointF(cx, cy) + dial_direction(std::fmod(450 - 36.0 * digit, 360)) * 10.6, 0.7, 0.7);
        p.restore();
        // Every knob is drawn at 9, which turns its pointer to 126 degrees, 36 degrees left of
        // straight up.
        decade_knob(p, QPointF(cx, cy), 8, 9);
        // The multiplication sign takes more than one byte in UTF-8, so the label has to be
        // decoded with fromUtf8.
        text_at(p, QPointF(cx, cy + 13.2), QString::fromUtf8(decades[k]), font(FontFace::Latin, 6.5, true),
                QColor(236, 230, 210));
    }
    binding_post(p, t1, Knob::Brass, 4.3);
    binding_post(p, t2, Knob::Brass, 4.3);
}

// Everything is laid out in fixed units of 333 by 237, and the scale is passed to Sketch alone.
// The painter is borrowed from the sketch, so all drawing must be done before finish is called.
QImage resistance_box_panel(double scale) {
    constexpr int kW = 333, kH = 237;
    Sketch s(kW, kH, scale);
    QPainter& p = s.painter();
    // Wooden rim round the black panel.
    QLinearGradient wood(0, 0, kW, kH);
    wood.setColorAt(0, shade(kWood, 1.1));
    wood.setColorAt(1, kWoodDark);
    p.setPen(QPen(shade(kWoodDark, 0.6), 1));
    p.setBrush(wood);
    // The half-unit inset places the 1-unit border on whole pixels at scale 1 and keeps it inside
    // the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, kW - 1, kH - 1), 5, 5);
    const QRectF panel(7, 7, kW - 14, kH - 14);
    QLinearGradient black(0, panel.top(), 0, panel.bottom());
    black.setColorAt(0, QColor(52, 50, 48));
    black.setColorAt(1, QColor(20, 20, 20));
    p.setBrush(black);
    p.setPen(QPen(QColor(8, 8, 8), 1.2));
    p.drawRoundedRect(panel, 3, 3);
    text_at(p, QPointF(36, 18), QStringLiteral("电阻箱"), font(FontFace::CjkSerif, 12, true),
            QColor(236, 214, 150));
    // The dial areas of the dialog (56 x 56 each), from the ones to 10^5.
    static const QPoint dials[] = {{60, 36}, {152, 36}, {248, 36}, {64, 144}, {152, 144}, {248, 144}};
    static const char* const decades[] = {"×1", "×10", "×100", "×1000", "×10000", "×100000"};
    const QFont digits = font(FontFace::Latin, 11, true);
    for (int k = 0; k < 6; ++k) {
        // The table holds the top left corners of the 56 by 56 areas, so adding 28 gives the
        // centre: (60, 36) becomes (88, 64). The columns are not evenly spaced, so the positions
        // have to come from the table, in the same order as the labels in decades.
        const QPointF c(dials[k].x() + 28, dials[k].y() + 28);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 66, 60));
        // This plate shows as a ring 5 wide around the knob of radius 26. The digit marks run from
        // 29 to 32.5, so they cross its edge.
        p.drawEllipse(c, 31, 31);
        p.restore();
        for (int digit = 0; digit < 10; ++digit) {
            const QPointF dir = dial_direction(std::fmod(450 - 36.0 * digit, 360));
            p.save();
            p.setPen(QPen(QColor(236, 230, 210), 1.2));
            p.drawLine(c + dir * 29, c + dir * 32.5);
            p.restore();
            text_at(p, c + dir * 39.5, QString::number(digit), digits, QColor(244, 238, 220));
        }
        // The digit -1 leaves the pointer off, so this one picture fits any setting of the dials.
        decade_knob(p, c, 26, -1);
        // At 53 below the centre the label clears the digits, which sit at 39.5. In the lower row
        // it lies at 172 + 53 = 225, just above the panel's edge at 230.
        text_at(p, c + QPointF(0, 53), QString::fromUtf8(decades[k]), font(FontFace::Latin, 11, true),
                QColor(236, 214, 150));
    }
    // These heights equal the centres of the two dial rows, 36 + 28 and 144 + 28, so the posts
    // stay level with the dials. The labels below follow 20 units under each post.
    for (const double y : {64.0, 172.0}) binding_post(p, QPointF(22, y), Knob::Brass, 7);
    text_at(p, QPointF(22, 84), QStringLiteral("0"), font(FontFace::Latin, 9, true), QColor(236, 214, 150));
    text_at(p, QPointF(22, 192), QStringLiteral("Ω"), font(FontFace::Latin, 10, true), QColor(236, 214, 150));
    return s.finish();
}

}  // namespace ampelora::art

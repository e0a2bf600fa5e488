// Pointer meters with their dials, the galvanometer and the digital meters.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "dial.h"
#include "drawings.h"
#include "kit.h"

namespace ampelora::art {

namespace {

// Radii from the pivot.
constexpr double kArcRadius = 55.5;
// The strip is 2.2 wide and so covers radii 44.4 to 46.6. The longest marks end at 55.5 - 7.5 =
// 48, just clear of it.
constexpr double kMirrorRadius = 45.5;
// Measured to the middle of the text: one row of numbers sits around the arc's outside, the other
// inside the mirror strip.
constexpr double kOuterLabelRadius = 58.5;
constexpr double kInnerLabelRadius = 39.5;

// Describes one dial in deflection units, not in volts or amperes; the labels alone carry the
// measured values. A full label list has one entry more than there are major intervals: 0 to 3 in
// steps of 0.1 with 10 steps per major mark needs 4. An empty list leaves that row out.
struct Scale {
    std::function<double(double)> angle;  // deflection -> degrees
    double from, to, minor_step;
    int minor_per_major;
    QStringList outer_labels, inner_labels;  // at the major marks, in order
};

void arc(QPainter& p, QPointF c, double r, double a_from, double a_to) {
    QPainterPath path;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Without this move the path would begin with a straight line from the origin to the arc.
    // Angles run anticlockwise as in dial_direction(), so going from 143.664 to 36.336 is a
    // negative sweep, clockwise over the top.
    path.arcMoveTo(box, a_from);
    path.arcTo(box, a_from, a_to - a_from);
    p.drawPath(path);
}

void draw_scale(QPainter& p, QPointF pivot, const Scale& s) {
    p.save();
    const QColor ink = kInk;
    // Mirror strip against parallax.
    p.setPen(QPen(QColor(172, 180, 188), 2.2, Qt::SolidLine, Qt::FlatCap));
    arc(p, pivot, kMirrorRadius, s.angle(s.from), s.angle(s.to));
    p.setPen(QPen(ink, 0.9));
    arc(p, pivot, kArcRadius, s.angle(s.from), s.angle(s.to));
    // Rounded, not cut off: a quotient that lands just under a whole number would lose the last
    // mark. The loop below includes both ends, so 30 steps make 31 marks.
    const int steps = static_cast<int>(std::lround((s.to - s.from) / s.minor_step));
    for (int i = 0; i <= steps; ++i) {
        const double d = s.from + i * s.minor_step;
        const bool major = i % s.minor_per_major == 0;
        // A middle mark exists only where the number of steps per major mark is even. With 10 it
        // falls on i = 5, 15, 25; with 5 the test holds only at major marks, which are already
        // excluded.
        const bool half = !major && (2 * i) % s.minor_per_major == 0;
        const double len = major ? 7.5 : half ? 5 : 3.2;
        p.setPen(QPen(ink, major ? 1.5 : 0.9, Qt::SolidLine, Qt::FlatCap));
        const QPointF dir = dial_direction(s.angle(d));
        p.drawLine(pivot + dir * kArcRadius, pivot + dir * (kArcRadius - len));
    }
    const QFont outer = font(FontFace::Latin, 8.5, true);
    const QFont inner = font(FontFace::Latin, 7.5, true);
    for (int k = 0; k < s.outer_labels.size(); ++k) {
        // Label k belongs to the k-th major mark. On the voltmeter k = 2 gives deflection 0 + 2 *
        // 0.1 * 10 = 2, where the outer row reads 10 and the inner row 2.
        const double d = s.from + k * s.minor_step * s.minor_per_major;
        text_at(p, pivot + dial_direction(s.angle(d)) * kOuterLabelRadius, s.outer_labels[k], outer, ink);
    }
    for (int k = 0; k < s.inner_labels.size(); ++k) {
        const double d = s.from + k * s.minor_step * s.minor_per_major;
        text_at(p, pivot + dial_direction(s.angle(d)) * kInnerLabelRadius, s.inner_labels[k], inner,
                QColor(20, 40, 150));
    }
    p.restore();
}

// The dial window: round-cornered, down to just below the pivot.
QRectF dial_window(const Frame& f, QPointF pivot) {
    // The last argument is a height counted from 4.5, so the lower edge lies at pivot.y() + 9.5
    // and leaves room for the boss of radius 5.
    return QRectF(5.5, 4.5, f.size.width() - 11, pivot.y() + 5);
}

// Black moulded case with the dial window and the terminal ledge.
void meter_case(QPainter& p, const Frame& f, QPointF pivot) {
    // Paints from back to front: case, ledge, then the window card. It has to run before the
    // scale, which the card would otherwise cover.
    const double w = f.size.width(), h = f.size.height();
    rounded_box(p, QRectF(1, 1, w - 2, h - 2), kBakelite, 7);
    // Terminal ledge along the bottom.
    p.save();
    QLinearGradient lg(0, h - 20, 0, h - 1);
    lg.setColorAt(0, QColor(70, 68, 66));
    lg.setColorAt(1, QColor(30, 28, 28));
    p.setBrush(lg);
    p.setPen(QPen(QColor(14, 14, 14), 0.7));
    p.drawRoundedRect(QRectF(4, h - 21, w - 8, 19), 4, 4);
    p.restore();
    // Window with its card.
    const QRectF window = dial_window(f, pivot);
    QPainterPath shape;
    shape.addRoundedRect(window, 9, 9);
    p.save();
    p.setPen(QPen(QColor(10, 10, 10), 1.6));
    QLinearGradient cg(0, window.top(), 0, window.bottom());
    cg.setColorAt(0, kCard);
    cg.setColorAt(1, QColor(236, 232, 218));
    p.setBrush(cg);
    p.drawPath(shape);
    p.restore();
}

// Runs after the scale, so that the faint glare tints the marks and numbers beneath it and the
// boss covers the middle of the dial.
void glass_and_pivot(QPainter& p, const Frame& f, QPointF pivot) {
    const QRectF window = dial_window(f, pivot);
    p.save();
    QPainterPath glare;
    glare.moveTo(window.left() + 4, window.top() + 2);
    glare.lineTo(window.left() + 34, window.top() + 2);
    glare.lineTo(window.left() + 8, window.top() + 36);
    glare.lineTo(window.left() + 3, window.top() + 30);
    glare.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 210, 235, 34));
    p.drawPath(glare);
    QRadialGradient boss(pivot - QPointF(1.5, 1.5), 6);
    boss.setColorAt(0, QColor(120, 120, 120));
    boss.setColorAt(1, QColor(10, 10, 10));
    p.setBrush(boss);
    p.drawEllipse(pivot, 5, 5);
    p.restore();
    // Zero adjuster under the window.
    screw_head(p, QPointF(pivot.x(), window.bottom() + 4), 3.0, 90);
}

void terminal_label(QPainter& p, QPointF post, const QString& text, QColor colour) {
    // The plate spans 17 to 8 above the post's centre, which leaves about 4 units free above a
    // knob of radius 3.9.
    const QRectF plate(post.x() - 8, post.y() - 17, 16, 9);
    p.save();
    p.setBrush(kCard);
    p.setPen(QPen(QColor(120, 120, 110), 0.6));
    p.drawRoundedRect(plate, 1.5, 1.5);
    p.restore();
    // The two signs are drawn as strokes; other texts go through the font.
    if (text == QStringLiteral("-"))
        minus_mark(p, plate.center(), 5, colour);
    else if (text == QStringLiteral("+"))
        plus_mark(p, plate.center(), 5, colour);
    else
        text_at(p, plate.center() + QPointF(0, 0.3), text, font(FontFace::Latin, 8, true), colour);
}

// Builds the whole meter in layers: case, scale, symbols, glass, then the terminals on top.
// terminal_texts is read by terminal index, so it needs at least as many entries as the frame has
// terminals, in the same order.
void pointer_meter(QPainter& p, const Frame& f, const Scale& scale, const QString& symbol,
                   const QStringList& terminal_texts) {
    const QPointF pivot = needle_pivot(f);
    meter_case(p, f, pivot);
    draw_scale(p, pivot, scale);
    text_at(p, pivot + QPointF(0, -19), symbol, font(FontFace::Latin, 14, true), kInk);
    // Accuracy class and the direct-current sign, as printed on school meters.
    text_at(p, pivot + QPointF(-34, -3), QStringLiteral("2.5"), font(FontFace::Latin, 7.5, true), kInk);
    p.save();
    p.setPen(QPen(kInk, 1.1));
    p.drawLine(pivot + QPointF(29, -3), pivot + QPointF(39, -3));
    p.setPen(QPen(kInk, 0.8, Qt::DashLine));
    p.drawLine(pivot + QPointF(29, -0.5), pivot + QPointF(39, -0.5));
    p.restore();
    glass_and_pivot(p, f, pivot);
    for (std::size_t k = 0; k < f.terminals.size(); ++k) {
        const QPointF post = pixel_centre(f.terminals[k]);
        // The text alone decides the colour: "-" gets a black post, anything else a red one.
        const bool negative = terminal_texts[k] == QStringLiteral("-");
        terminal_label(p, post, terminal_texts[k], negative ? kInk : kRed);
        binding_post(p, post, negative ? Knob::Black : Knob::Red, 3.9);
    }
}

}  // namespace

void draw_pointer_meter(QPainter& p, const Frame& f, int state) {
    const bool ammeter = state == 1;
    // Deflection 3 is full scale on both ranges, so one set of marks serves two rows of numbers.
    // The middle, 1.5, points to 143.664 - 53.664 = 90 degrees, straight up.
    Scale s{pointer_angle, 0, 3, 0.1, 10, {}, {}};
    if (ammeter) {
        s.outer_labels = {"0", "1", "2", "3"};
        s.inner_labels = {"0", "0.2", "0.4", "0.6"};
    } else {
        s.outer_labels = {"0", "5", "10", "15"};
        s.inner_labels = {"0", "1", "2", "3"};
    }
    // Terminal texts follow the model's order: "-", tap, end.
    const QStringList texts = ammeter ? QStringList{"-", "3", "0.6"} : QStringList{"-", "3", "15"};
    pointer_meter(p, f, s, ammeter ? QStringLiteral("A") : QStringLiteral("V"), texts);
}

void draw_galvanometer(QPainter& p, const Frame& f, int) {
    // Deflection -3 points to 143.664 degrees on the left and +3 to 36.336 on the right. The
    // numbers carry no sign because the side shows it. Five steps of 0.2 make one major interval,
    // giving seven labelled marks.
    Scale s{galvanometer_angle, -3, 3, 0.2, 5, {"3", "2", "1", "0", "1", "2", "3"}, {}};
    pointer_meter(p, f, s, QStringLiteral("G"), {"-", "+"});
}

// `state` indexes three tables of three entries, so it must be 0, 1 or 2. The frame must provide
// two terminals, the negative one first.
void draw_digital_meter(QPainter& p, const Frame& f, int state) {
    static const char* const names[] = {"数字电压表", "数字电流表", "数字欧姆表"};
    static const char* const units[] = {"V", "A", "Ω"};
    const double w = f.size.width(), h = f.size.height();
    // The half pixel added here is taken off again by the 28.5 and 5.5 of the read-out box, which
    // puts its edges on whole pixels: a reference of (60, 40) gives 32 to 88 across and 35 to 52
    // down.
    const QPointF ref = pixel_centre(f.reference);
    rounded_box(p, QRectF(1, 1, w - 2, h - 2), QColor(236, 196, 40), 6);
    rounded_box(p, QRectF(3.5, 3.5, w - 7, h - 7), QColor(54, 58, 64), 4.5);
    text_at(p, QPointF(w / 2 - 7, 11), QString::fromUtf8(names[state]), font(FontFace::Cjk, 9.5, true),
            QColor(240, 240, 240));
    text_at(p, QPointF(w - 13, 11.5), QString::fromUtf8(units[state]), font(FontFace::Latin, 11, true),
            QColor(250, 210, 60));
    // Display window under the read-out box (x - 28, y - 5)..(x + 28, y + 12).
    const QRectF readout(ref.x() - 28.5, ref.y() - 5.5, 56, 17);
    p.save();
    p.setPen(QPen(QColor(20, 20, 22), 1));
    QLinearGradient bezel(0, readout.top() - 4, 0, readout.bottom() + 4);
    bezel.setColorAt(0, QColor(150, 156, 164));
    bezel.setColorAt(1, QColor(70, 74, 82));
    p.setBrush(bezel);
    // The bezel reaches 3.5 beyond the read-out and the dark pane 1, which leaves a ring about 2.5
    // wide.
    p.drawRoundedRect(readout.adjusted(-3.5, -3.5, 3.5, 3.5), 2.5, 2.5);
    p.setBrush(QColor(12, 14, 12));
    p.drawRect(readout.adjusted(-1, -1, 1, 1));
    p.restore();
    // Dark olive on near black, so the digits are barely visible.
    text_at(p, readout.center(), QStringLiteral("0.000"), font(FontFace::Latin, 12, true), QColor(70, 60, 10));
    for (int k = 0; k < 2; ++k) {
        const QPointF post = pixel_centre(f.terminals[k]);
        if (k == 0)
            minus_mark(p, QPointF(post.x(), post.y() - 10), 5, kPaperWhite);
        else
            plus_mark(p, QPointF(post.x(), post.y() - 10), 5, QColor(255, 90, 80));
        binding_post(p, post, k == 0 ? Knob::Black : Knob::Red, 4.6);
    }
    static const char* const modes[] = {"DCV", "DCA", "OHM"};
    text_at(p, QPointF(w / 2, h - 9), QString::fromLatin1(modes[state]), font(FontFace::Latin, 7, true),
            QColor(190, 196, 204));
}

}  // namespace ampelora::art

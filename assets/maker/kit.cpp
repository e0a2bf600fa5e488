/*
 * Turns painted shapes into opaque pictures with one reserved background colour, and supplies the
 * shaded parts they are built from. A Sketch holds a transparent image with an open painter;
 * callers draw through painter() and then call finish() or finish_on() once, which closes the
 * painter and passes the image to lay_on(). There the alpha is resolved and drawn pixels are kept
 * apart from the background colour. The part functions wrap their pen, brush and clip changes in
 * save() and restore(), so the caller's painter state survives them.
 */
#include "kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ampelora::art {

namespace {
// Edge pixels fainter than this would only leave a pale halo over whatever
// lies under the picture; they become background.
constexpr int kFaintestAlpha = 24;
}  // namespace

// Rounds up so that a fractional scale never cuts off the last row or column: 27 at 1.5 gives 41.
// The tiny subtraction absorbs floating-point noise, as 100 * 1.1 comes out just above 110 and
// would otherwise become 111.
int scaled_extent(int size, double scale) { return static_cast<int>(std::ceil(size * scale - 1e-9)); }

Sketch::Sketch(int width, int height, double scale)
    : image_(scaled_extent(width, scale), scaled_extent(height, scale), QImage::Format_ARGB32_Premultiplied) {
    // A new QImage holds undefined pixels, so it has to be cleared before the painter starts on
    // it.
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    if (scale != 1) painter_.scale(scale, scale);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The painter must end before the image is read. Nothing can be painted through this sketch
// afterwards.
QImage Sketch::finish() {
    painter_.end();
    return lay_on_white(image_);
}

QImage Sketch::finish_on(QRgb key) {
    painter_.end();
    return lay_on(image_, key);
}

QImage lay_on_white(const QImage& painting) { return lay_on(painting, 0xFFFFFFFF); }

// Composites by hand, pixel by pixel. In premultiplied form a channel already contains its share
// of alpha, so only the background's share is added: half-covered black (alpha 128) on a channel
// of 192 gives 0 + 127 * 192 / 255 = 95.
QImage lay_on(const QImage& painting, QRgb key) {
    const QImage src = painting.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a < kFaintestAlpha) {
                row[x] = key | 0xFF000000u;
                continue;
            }
            const auto over = [a](int c, int k) { return std::min(255, c + (255 - a) * k / 255); };
            QRgb c = qRgb(over(qRed(in[x]), qRed(key)), over(qGreen(in[x]), qGreen(key)),
                          over(qBlue(in[x]), qBlue(key)));
            // Flipping the lowest blue bit is invisible but enough to differ: opaque FFFFFF on a
            // white key becomes FFFFFE.
            if ((c & 0xFFFFFFu) == (key & 0xFFFFFFu)) c ^= 1;  // drawn, so never the key
            row[x] = c;
        }
    }
    return out;
}

// The family list is indexed by the enum value, so its order must follow FontFace. Pixel sizes are
// whole numbers in QFont: 8.5 is rounded to 9, and anything below 1 is raised to 1 because QFont
// refuses zero or less.
QFont font(FontFace face, double pixels, bool bold) {
    static const char* const families[] = {"Liberation Sans", "Liberation Sans Narrow", "Noto Sans CJK SC",
                                           "Noto Serif CJK SC"};
    QFont f(QString::fromLatin1(families[static_cast<int>(face)]));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void text_at(QPainter& p, QPointF centre, const QString& text, const QFont& f, QColor colour) {
    p.save();
    p.setFont(f);
    p.setPen(colour);
    // A box much larger than a label, there only to be centred in, so the text needs no measuring.
    const QRectF box(centre.x() - 200, centre.y() - 100, 400, 200);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void plus_mark(QPainter& p, QPointF c, double s, QColor colour) {
    p.save();
    // The stroke is a quarter of the mark's size but at least 1, so size 5 gives 1.25 and size 3
    // gives 1 instead of 0.75. Flat caps keep the bars exactly as long as the size.
    p.setPen(QPen(colour, std::max(1.0, s / 4), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s / 2, c.y()), QPointF(c.x() + s / 2, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s / 2), QPointF(c.x(), c.y() + s / 2));
    p.restore();
}

void minus_mark(QPainter& p, QPointF c, double s, QColor colour) {
    p.save();
    p.setPen(QPen(colour, std::max(1.0, s / 4), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s / 2, c.y()), QPointF(c.x() + s / 2, c.y()));
    p.restore();
}

// Painter coordinates name a pixel's top left corner, so half a unit is added to reach its middle:
// (10, 20) becomes (10.5, 20.5).
QPointF pixel_centre(QPoint pixel) { return QPointF(pixel.x() + 0.5, pixel.y() + 0.5); }

// Darkening multiplies, while lightening covers a part of the distance to 255, so that even black
// can get lighter: 100 becomes 50 at 0.5 and 178 at 1.5. The limit of 254 keeps lightened colours
// off pure white. Alpha passes through unchanged.
QColor shade(QColor c, double factor) {
    const auto f = [factor](int v) {
        const double out = factor >= 1 ? v + (255 - v) * (factor - 1) : v * factor;
        return std::clamp(static_cast<int>(std::lround(out)), 0, 254);
    };
    return QColor(f(c.red()), f(c.green()), f(c.blue()), c.alpha());
}

void binding_post(QPainter& p, QPointF c, Knob knob, double r) {
    p.save();
    p.setPen(Qt::NoPen);
    // Shadow on the surface below and right.
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(c + QPointF(0.8, 1.0), r + 0.3, r + 0.3);
    QColor base = knob == Knob::Red ? QColor(196, 28, 24) : knob == Knob::Black ? QColor(44, 42, 42) : kBrass;
    // The gradient's centre lies up and left of the knob's, which puts the highlight opposite the
    // shadow.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.3);
    g.setColorAt(0, shade(base, 1.55));
    g.setColorAt(0.55, base);
    g.setColorAt(1, shade(base, 0.55));
    p.setBrush(g);
    p.setPen(QPen(shade(base, 0.45), 0.7));
    p.drawEllipse(c, r, r);
    // Knurling on the rim.
    p.setPen(QPen(shade(base, 0.6), 0.6));
    // Sixteen short strokes, 22.5 degrees apart, that stay inside the rim.
    for (int k = 0; k < 16; ++k) {
        const double a = k * std::numbers::pi / 8;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * (r - 1.2), c + d * (r - 0.3));
    }
    // The screw tip where the wire is clamped.
    p.setPen(Qt::NoPen);
    // The tip's radii are fixed and do not follow r, so a knob has to be clearly wider than 2.6 to
    // remain visible around it.
    p.setBrush(shade(kPostTip, 0.6));
    p.drawEllipse(c, 2.6, 2.6);
    p.setBrush(kPostTip);
    p.drawEllipse(c, 2.1, 2.1);
    p.restore();
}

// base_y must lie below top.y(), since the stud's height is their difference.
void standing_post(QPainter& p, QPointF top, double base_y, Knob knob, double r) {
    p.save();
    const QColor base = knob == Knob::Red ? QColor(196, 28, 24) : knob == Knob::Black ? QColor(44, 42, 42) : kBrass;
    // Threaded brass stud, then the knob's side, then its top.
    const double stud = r * 0.55;
    cylinder_v(p, QRectF(top.x() - stud, top.y(), 2 * stud, base_y - top.y()), kBrass);
    // At most 5 high, and less on a short post so that some stud still shows: 20 units of height
    // give 5, 6 units give 3.3.
    const double knob_h = std::min(5.0, (base_y - top.y()) * 0.55);
    QLinearGradient side(top.x() - r, 0, top.x() + r, 0);
    side.setColorAt(0, shade(base, 0.7));
    side.setColorAt(0.35, shade(base, 1.45));
    side.setColorAt(1, shade(base, 0.45));
    p.setPen(QPen(shade(base, 0.4), 0.6));
    p.setBrush(side);
    p.drawRoundedRect(QRectF(top.x() - r, top.y(), 2 * r, knob_h + r * 0.5), 1.5, 1.5);
    p.setPen(QPen(shade(base, 0.55), 0.5));
    for (double x = top.x() - r + 1.2; x < top.x() + r - 0.6; x += 1.4)
        p.drawLine(QPointF(x, top.y() + 1.2), QPointF(x, top.y() + knob_h + r * 0.4));
    p.setPen(Qt::NoPen);
    p.setBrush(shade(kPostTip, 0.6));
    p.drawEllipse(top, 2.6, 2.6);
    p.setBrush(kPostTip);
    p.drawEllipse(top, 2.1, 2.1);
    p.restore();
}

// The angle is used with y pointing down, so positive angles turn the slot clockwise on screen,
// unlike dial_direction(). 90 makes it upright.
void screw_head(QPainter& p, QPointF c, double r, double slot_angle_deg) {
    p.save();
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    g.setColorAt(0, kSteelLight);
    g.setColorAt(1, kSteelDark);
    p.setBrush(g);
    p.setPen(QPen(kSteelDark, 0.5));
    p.drawEllipse(c, r, r);
    const double a = slot_angle_deg * std::numbers::pi / 180;
    const QPointF d(std::cos(a) * r * 0.8, std::sin(a) * r * 0.8);
    p.setPen(QPen(QColor(40, 40, 44), std::max(0.6, r * 0.3)));
    p.drawLine(c - d, c + d);
    p.restore();
}

void board(QPainter& p, const QRectF& top, double depth, QColor colour, double corner) {
    p.save();
    p.setPen(Qt::NoPen);
    // The front starts one corner radius above the lower edge of the top face, which is painted
    // over it afterwards and hides its upper rounding. With that edge at 30, depth 6 and corner 2
    // the front runs from 28 to 36, so the board extends depth below `top`.
    const QRectF front(top.left(), top.bottom() - corner, top.width(), depth + corner);
    QLinearGradient fg(0, front.top(), 0, front.bottom());
    fg.setColorAt(0, shade(colour, 0.72));
    fg.setColorAt(1, shade(colour, 0.5));
    p.setBrush(fg);
    p.drawRoundedRect(front, corner, corner);
    QLinearGradient tg(0, top.top(), 0, top.bottom());
    tg.setColorAt(0, shade(colour, 1.18));
    tg.setColorAt(1, shade(colour, 0.94));
    p.setBrush(tg);
    p.setPen(QPen(shade(colour, 0.6), 0.6));
    p.drawRoundedRect(top, corner, corner);
    p.restore();
}

void wood_board(QPainter& p, const QRectF& top, double depth) {
    board(p, top, depth, kWood, 2);
    p.save();
    // Keeps the grain half a unit inside the face, off the outline that board() has drawn.
    p.setClipRect(top.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(150, 98, 50, 70), 0.6));
    for (int k = 0; k < 5; ++k) {
        // Spreads five lines evenly with a margin at both ends: on a face 26 high they lie 3, 8,
        // 13, 18 and 23 below its top. The phase k * 1.7 keeps their waves from running in
        // parallel.
        const double y = top.top() + top.height() * (k + 0.6) / 5.2;
        QPainterPath grain;
        grain.moveTo(top.left(), y);
        for (double x = top.left(); x <= top.right(); x += 6)
            grain.lineTo(x, y + 0.7 * std::sin(x * 0.21 + k * 1.7));
        p.drawPath(grain);
    }
    p.restore();
}

namespace {

// A rod lit from above (lying) or from the left (standing): the gradient
// runs across the rod.
void cylinder(QPainter& p, const QRectF& r, QColor colour, double corner, bool lying) {
    p.save();
    // The ends differ in one coordinate only, so the shading stays constant along the rod's
    // length.
    QLinearGradient g = lying ? QLinearGradient(0, r.top(), 0, r.bottom()) : QLinearGradient(r.left(), 0, r.right(), 0);
    g.setColorAt(0, shade(colour, 0.6));
    g.setColorAt(lying ? 0.28 : 0.3, shade(colour, 1.5));
    g.setColorAt(0.55, colour);
    g.setColorAt(1, shade(colour, 0.45));
    p.setBrush(g);
    p.setPen(QPen(shade(colour, 0.4), 0.6));
    p.drawRoundedRect(r, corner, corner);
    p.restore();
}

}  // namespace

void cylinder_h(QPainter& p, const QRectF& r, QColor colour, double corner) { cylinder(p, r, colour, corner, true); }

void cylinder_v(QPainter& p, const QRectF& r, QColor colour, double corner) { cylinder(p, r, colour, corner, false); }

void rounded_box(QPainter& p, const QRectF& r, QColor colour, double corner) {
    p.save();
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, shade(colour, 1.3));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, shade(colour, 0.7));
    p.setBrush(g);
    // The pen is centred on the edge and reaches 0.4 beyond r, so a box filling a picture needs a
    // small inset.
    p.setPen(QPen(shade(colour, 0.45), 0.8));
    p.drawRoundedRect(r, corner, corner);
    p.restore();
}

// The sine is negated because picture y grows downwards: 90 degrees gives (0, -1), straight up.
QPointF dial_direction(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return QPointF(std::cos(a), -std::sin(a));
}

}  // namespace ampelora::art

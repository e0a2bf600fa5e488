/*
 * Paints the toolbar pictures and the program icon in code and returns them as named images. A
 * table pairs each name with a paint function, and toolbar_pictures runs through it, giving each
 * function a fresh transparent image and its own painter. Because that painter is thrown away
 * afterwards, the paint functions may leave pen, brush and transform changed. The shapes are
 * placed in fixed pixel coordinates, mostly ending in .5 so that one-pixel outlines stay sharp
 * under antialiasing.
 */
#include "toolbar.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "kit.h"
#include "model/kinds.h"

namespace ampelora::art {

namespace {

using Paint = void (*)(QPainter& p);

const QColor kOutline{40, 44, 52};

// A filled arrow whose tip is exactly at `to`. The two points must differ, since the length is a
// divisor, and should be more than 6 apart, or the shaft would run backwards out of the head.
void red_arrow(QPainter& p, QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // The unit vector u points along the arrow and n across it, so the same outline works in any
    // direction.
    const QPointF u = d / len, n(-u.y(), u.x());
    p.save();
    p.setPen(QPen(QColor(150, 10, 10), 1));
    p.setBrush(QColor(220, 30, 24));
    // The head is 6 long and 9 wide on a shaft 3.6 wide. From (3, 7) to (29, 7) the length is 26,
    // the neck is at (23, 7) and the head spans y from 2.5 to 11.5.
    const QPointF neck = to - u * 6;
    p.drawPolygon(QPolygonF({from + n * 1.8, neck + n * 1.8, neck + n * 4.5, to, neck - n * 4.5, neck - n * 1.8,
                             from - n * 1.8}));
    p.restore();
}

// Leaves its own pen and brush set on the painter, so code that draws after it has to choose its
// own.
void page(QPainter& p, const QRectF& r) {
    QPainterPath sheet;
    // The outline skips the top right corner by 6 pixels each way, and the small triangle below
    // fills part of that cut as the folded corner.
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - 6, r.top());
    sheet.lineTo(r.right(), r.top() + 6);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(QColor(110, 116, 126), 1));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(254, 254, 254));
    g.setColorAt(1, QColor(216, 222, 232));
    p.setBrush(g);
    p.drawPath(sheet);
    p.setBrush(QColor(200, 206, 216));
    p.drawPolygon(QPolygonF({QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6),
                             QPointF(r.right(), r.top() + 6)}));
    p.setPen(QPen(QColor(150, 160, 176), 1));
    // Starts 9 below the top, clear of the fold. For a sheet from y = 2.5 to 25.5 the lines fall
    // at 11.5, 15, 18.5 and 22.
    for (double y = r.top() + 9; y < r.bottom() - 3; y += 3.5)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void paint_new(QPainter& p) {
    // The rear sheet goes first, so that the second one overlaps it.
    page(p, QRectF(9.5, 2.5, 18, 23));
    page(p, QRectF(4.5, 7.5, 18, 23));
}

void paint_open(QPainter& p) {
    p.setPen(QPen(QColor(140, 100, 20), 1));
    p.setBrush(QColor(222, 176, 60));
    p.drawPolygon(QPolygonF({QPointF(2.5, 9.5), QPointF(11, 9.5), QPointF(13.5, 12.5), QPointF(27.5, 12.5),
                             QPointF(27.5, 28.5), QPointF(2.5, 28.5)}));
    QLinearGradient front(0, 15, 0, 29);
    front.setColorAt(0, QColor(255, 222, 120));
    front.setColorAt(1, QColor(228, 172, 50));
    p.setBrush(front);
    // The front shares its two lower corners with the back, but its top edge is moved to the
    // right, which makes the folder look open.
    p.drawPolygon(QPolygonF({QPointF(6.5, 16.5), QPointF(31, 16.5), QPointF(27.5, 28.5), QPointF(2.5, 28.5)}));
    red_arrow(p, QPointF(14, 14), QPointF(25, 2));
}

void paint_save(QPainter& p) {
    p.setPen(QPen(QColor(20, 30, 70), 1));
    QLinearGradient g(0, 3, 0, 29);
    g.setColorAt(0, QColor(70, 100, 180));
    g.setColorAt(1, QColor(30, 50, 120));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2.5, 3.5, 24, 24), 2, 2);
    p.setBrush(QColor(200, 206, 214));
    p.drawRect(QRectF(8.5, 3.5, 12, 8));
    p.setBrush(QColor(60, 70, 90));
    p.drawRect(QRectF(15.5, 5, 3, 5));
    p.setBrush(QColor(250, 250, 246));
    p.drawRect(QRectF(6.5, 15.5, 16, 10));
    // Pencil across the label.
    p.save();
    // From here the pencil is drawn along its own x axis, which the turn by -45 degrees points up
    // and to the right. Negative x is the writing end at the lower left, positive x the pink end.
    p.translate(22, 23);
    p.rotate(-45);
    p.setPen(QPen(QColor(120, 90, 10), 0.8));
    p.setBrush(QColor(248, 200, 40));
    p.drawRect(QRectF(-9, -2, 14, 4));
    p.setBrush(QColor(240, 150, 160));
    p.drawRect(QRectF(5, -2, 3, 4));
    p.setBrush(QColor(236, 200, 150));
    p.drawPolygon(QPolygonF({QPointF(-9, -2), QPointF(-13, 0), QPointF(-9, 2)}));
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(-11.5, -0.8), QPointF(-13, 0), QPointF(-11.5, 0.8)}));
    p.restore();
}

void paint_repair(QPainter& p) {
    p.save();
    // The origin moves to (16, 16) and the x axis then points down and to the right, so the shaft
    // at negative x lies at the upper left and the grip at the lower right.
    p.translate(16, 16);
    p.rotate(45);
    QLinearGradient shaft(0, -1.5, 0, 1.5);
    shaft.setColorAt(0, kSteelLight);
    shaft.setColorAt(1, kSteelDark);
    p.setPen(QPen(kSteelDark, 0.6));
    p.setBrush(shaft);
    // The shaft ends at x = 1, just where the grip begins, so no gap shows between them.
    p.drawRect(QRectF(-15, -1.3, 16, 2.6));
    p.drawRect(QRectF(-15.5, -2, 2.5, 4));
    QLinearGradient grip(0, -4, 0, 4);
    grip.setColorAt(0, QColor(250, 110, 90));
    grip.setColorAt(0.5, QColor(210, 30, 24));
    grip.setColorAt(1, QColor(120, 10, 10));
    p.setPen(QPen(QColor(100, 10, 10), 0.8));
    p.setBrush(grip);
    p.drawRoundedRect(QRectF(1, -4.2, 14, 8.4), 3, 3);
    p.setPen(QPen(QColor(130, 20, 16), 0.8));
    // Four grooves, at x = 4, 6.5, 9 and 11.5; the next would be 14, which the test excludes.
    for (double x = 4; x < 14; x += 2.5) p.drawLine(QPointF(x, -3), QPointF(x, 3));
    p.restore();
}

void paint_delete(QPainter& p) {
    p.setPen(QPen(QColor(70, 74, 82), 1));
    QLinearGradient g(6, 0, 26, 0);
    g.setColorAt(0, QColor(150, 156, 166));
    g.setColorAt(0.4, QColor(226, 230, 236));
    g.setColorAt(1, QColor(120, 126, 136));
    p.setBrush(g);
    p.drawPolygon(QPolygonF({QPointF(6.5, 12.5), QPointF(25.5, 12.5), QPointF(23.5, 30.5), QPointF(8.5, 30.5)}));
    p.setPen(QPen(QColor(110, 116, 126), 1));
    // The ribs lean in with the tapering sides: the one at 11.5 ends at 11.95, the middle one
    // stays upright, and the one at 20.5 ends at 20.05.
    for (const double x : {11.5, 16.0, 20.5}) p.drawLine(QPointF(x, 15), QPointF(x - (x - 16) * 0.1, 28));
    p.setPen(QPen(QColor(70, 74, 82), 1));
    p.setBrush(QColor(180, 186, 196));
    p.drawRoundedRect(QRectF(5, 10, 22, 3.5), 1.5, 1.5);
    // Comes last because its tip, at y = 11, reaches over the lid.
    red_arrow(p, QPointF(16, 0.5), QPointF(16, 11));
}

void paint_component_box(QPainter& p) {
    paint_scaled(p, kDryCell, 0, QRectF(1, 14, 30, 12));
    p.setPen(QPen(QColor(255, 180, 20), 1.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(24, 8);
    for (int k = 0; k < 7; ++k) {
        // Seven rays fan out from 20 to 158 degrees, so they all point upwards, away from the
        // cell, with lengths of 5 and 7 in turn.
        const QPointF d = dial_direction(20 + k * 23);
        p.drawLine(c + d * 2, c + d * (k % 2 ? 7 : 5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200));
    p.drawEllipse(c, 2, 2);
}

void paint_calculator(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    QLinearGradient g(0, 1, 0, 31);
    g.setColorAt(0, QColor(120, 126, 138));
    g.setColorAt(1, QColor(60, 64, 74));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(5.5, 1.5, 21, 29), 2.5, 2.5);
    p.setBrush(QColor(190, 214, 170));
    p.drawRect(QRectF(8.5, 4.5, 15, 6));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Only the bottom right key is orange.
            p.setBrush(row == 3 && col == 2 ? QColor(230, 120, 40) : QColor(236, 236, 232));
            p.setPen(QPen(QColor(30, 30, 34), 0.6));
            // The keys are spaced 5.2 by 4.3. The last one ends at (22.9, 29.1), still inside the
            // body, so another row or column would need closer spacing.
            p.drawRoundedRect(QRectF(8.5 + col * 5.2, 13 + row * 4.3, 4, 3.2), 0.8, 0.8);
        }
}

void paint_web(QPainter& p) {
    const QPointF c(19, 13);
    QRadialGradient sea(c - QPointF(3, 4), 14);
    sea.setColorAt(0, QColor(140, 200, 250));
    sea.setColorAt(1, QColor(20, 80, 170));
    p.setPen(QPen(QColor(16, 50, 110), 1));
    p.setBrush(sea);
    p.drawEllipse(c, 11, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(210, 236, 254, 200), 0.8));
    // A narrower ellipse of the same height serves as two meridians, one on each side of the
    // straight middle one.
    p.drawEllipse(c, 5, 11);
    p.drawLine(QPointF(c.x(), c.y() - 11), QPointF(c.x(), c.y() + 11));
    p.drawLine(QPointF(c.x() - 11, c.y()), QPointF(c.x() + 11, c.y()));
    // At 5 from the centre a circle of radius 11 is about 9.8 wide on each side, so a half length
    // of 9.5 stops just inside the edge.
    p.drawLine(QPointF(c.x() - 9.5, c.y() - 5), QPointF(c.x() + 9.5, c.y() - 5));
    p.drawLine(QPointF(c.x() - 9.5, c.y() + 5), QPointF(c.x() + 9.5, c.y() + 5));
    // Telephone handset in front.
    QPainterPath handset;
    // Drawn after the globe, so the handset covers its lower left part.
    handset.moveTo(2, 20);
    handset.cubicTo(2, 26, 8, 31, 14, 31);
    handset.lineTo(16, 27);
    handset.lineTo(12, 25);
    handset.cubicTo(9, 25, 7, 23, 7, 20);
    handset.lineTo(9, 16);
    handset.lineTo(5, 15);
    handset.closeSubpath();
    p.setPen(QPen(QColor(10, 10, 10), 0.8));
    p.setBrush(QColor(36, 36, 40));
    p.drawPath(handset);
}

void paint_mail(QPainter& p) {
    const QRectF r(2.5, 7.5, 27, 18);
    p.setPen(QPen(QColor(120, 100, 60), 1));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(254, 250, 236));
    g.setColorAt(1, QColor(226, 214, 180));
    p.setBrush(g);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.top() + 10), r.topRight()}));
    // The lower folds stop close to the flap: 10 in from the corner, the flap's edge is about 7.4
    // down, and these end at 7.
    p.drawLine(r.bottomLeft(), QPointF(r.left() + 10, r.top() + 7));
    p.drawLine(r.bottomRight(), QPointF(r.right() - 10, r.top() + 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 40, 30));
    p.drawRect(QRectF(r.right() - 7, r.top() + 2, 5, 5));
}

void paint_help(QPainter& p) {
    QRadialGradient g(QPointF(13, 11), 16);
    g.setColorAt(0, QColor(120, 180, 250));
    g.setColorAt(1, QColor(20, 70, 170));
    p.setPen(QPen(QColor(14, 44, 110), 1));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
    text_at(p, QPointF(16, 16.5), QStringLiteral("?"), font(FontFace::Latin, 21, true), QColor(254, 254, 254));
}

void paint_current_direction(QPainter& p) {
    red_arrow(p, QPointF(3, 7), QPointF(29, 7));
    red_arrow(p, QPointF(3, 16), QPointF(29, 16));
    red_arrow(p, QPointF(3, 25), QPointF(29, 25));
}

void paint_icon(QPainter& p) {
    // Reuses the lamp drawing in state 9, fitted to a tall rectangle, so a change to that drawing
    // also changes the icon.
    paint_scaled(p, kLamp, 9, QRectF(7, 0, 18.8, 32));
}

// The name becomes the image's name and is read as Latin-1, so it should keep to plain letters.
struct Entry {
    const char* name;
    Paint paint;
};
// The pictures are returned in this order.
constexpr Entry kEntries[] = {
    {"new", paint_new},
    {"open", paint_open},
    {"save", paint_save},
    {"repair", paint_repair},
    {"delete", paint_delete},
    {"component_box", paint_component_box},
    {"calculator", paint_calculator},
    {"web", paint_web},
    {"mail", paint_mail},
    {"help", paint_help},
    {"current_direction", paint_current_direction},
    {"icon", paint_icon},
};

}  // namespace

std::vector<NamedImage> toolbar_pictures() {
    std::vector<NamedImage> out;
    for (const Entry& e : kEntries) {
        // The premultiplied format suits blending antialiased edges onto a transparent image; the
        // result is turned into plain ARGB32 at the end.
        QImage image(kToolbarSize, kToolbarSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        e.paint(p);
        // Painting is finished before the image is converted, so the copy holds the complete
        // picture.
        p.end();
        out.push_back({QString::fromLatin1(e.name), image.convertToFormat(QImage::Format_ARGB32)});
    }
    return out;
}

}  // namespace ampelora::art

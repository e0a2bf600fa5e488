/*
 * Builds pages that show the drawn pictures side by side for checking by eye. contact_sheet first
 * gathers a list of labelled tiles, then lays them out left to right and top to bottom, opening a
 * new page when one is full. A picture file gives two tiles, one plain and one with needles,
 * read-out, slider, lamp disc or terminal crosses painted by with_overlays. One further tile is a
 * small wired circuit from canvas_scene, which places pictures by their reference points and joins
 * them at their terminals.
 */
#include "sheet.h"

#include <QPainter>
#include <cmath>
#include <numbers>
#include <vector>

#include "box.h"
#include "catalogue.h"
#include "dial.h"
#include "drawings.h"
#include "kit.h"
#include "model/kinds.h"

namespace ampelora::art {

namespace {

// The scale multiplies both sides when the tile is laid out; the image itself stays at its own
// size.
struct Tile {
    QString name;
    QImage image;
    int scale;
};

// The overlays, drawn pixel by pixel as the program does.
QImage with_overlays(const QImage& picture, int kind, const Frame& f) {
    // RGB32 has no transparency, so the overlay colours land on opaque pixels; the caller's
    // picture is left as it was.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    const QPoint r = f.reference;
    p.setPen(QPen(QColor(255, 0, 0), 1));
    if (kind == kVoltmeter || kind == kAmmeter || kind == kGalvanometer) {
        const QPoint pivot(r.x() - 1, r.y() + 16);
        for (const double d : {-3.0, 0.0, 1.5, 3.0}) {
            // Only the galvanometer gets a needle for a negative reading, so it shows four needles
            // and the other two meters show three.
            if (d < 0 && kind != kGalvanometer) continue;
            const double a = (kind == kGalvanometer ? galvanometer_angle(d) : pointer_angle(d)) * std::numbers::pi / 180;
            // Image y grows downwards, so the sine is subtracted to make a positive angle point
            // up. The cast drops the fraction of the end point.
            p.drawLine(pivot, QPoint(static_cast<int>(pivot.x() + 60 * std::cos(a)),
                                     static_cast<int>(pivot.y() - 60 * std::sin(a))));
        }
    }
    if (kind == kDigitalVoltmeter || kind == kDigitalAmmeter || kind == kDigitalOhmmeter) {
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        p.drawRect(r.x() - 28, r.y() - 5, 55, 16);
        p.setFont(font(FontFace::Latin, 13, true));
        p.setPen(QColor(255, 255, 0));
        p.drawText(QPoint(r.x() - 27, r.y() + 8), QStringLiteral("1.500"));
    }
    if (kind == kRheostat) {
        for (const double slider : {0.0, 0.5, 1.0}) {
            // The slider runs from 0 to 1 over 60 pixels, so 0, 0.5 and 1 put it at -31, -1 and
            // +29 from the reference point.
            const int sx = r.x() + static_cast<int>(slider * 60) - 31;
            p.setPen(QPen(QColor(100, 100, 100), 5));
            p.drawLine(sx, r.y() - 18, sx, r.y() - 9);
            p.setPen(QPen(QColor(200, 200, 200), 2));
            p.drawLine(sx, r.y() - 18, sx, r.y() - 8);
        }
    }
    if (kind == kSignalLamp) {
        p.setPen(QColor(0, 255, 0));
        p.setBrush(QColor(0, 255, 0));
        // A QRect made from two corner points includes both, so this is 22 by 22 pixels: from -13
        // to +8 across and from -11 to +10 down.
        p.drawEllipse(QRect(QPoint(r.x() - 13, r.y() - 11), QPoint(r.x() + 8, r.y() + 10)));
    }
    p.setPen(QPen(QColor(0, 170, 255), 1));
    for (const QPoint t : f.terminals) {
        p.drawLine(t.x() - 3, t.y(), t.x() + 3, t.y());
        p.drawLine(t.x(), t.y() - 3, t.x(), t.y() + 3);
    }
    return out;
}

// Draws a picture as the canvas does: the bottom left colour is not drawn.
void draw_keyed(QImage& canvas, const QImage& picture, QPoint top_left) {
    // The key is a colour, not a place: pixels of this exact colour inside the picture are left
    // out as well.
    const QRgb key = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint at = top_left + QPoint(x, y);
            if (picture.pixel(x, y) != key && canvas.rect().contains(at)) canvas.setPixel(at, picture.pixel(x, y));
        }
}

// A small circuit on the white canvas: cell, switch, lamp, ammeter and
// voltmeter, joined by wires that end on the terminals.
QImage canvas_scene() {
    QImage canvas(430, 230, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    struct Placed {
        int kind, state;
        QPoint at;  // the element's (x, y)
    };
    const Placed parts[] = {{kDryCell, 0, {70, 190}},  {kSpstSwitch, 1, {200, 180}}, {kAmmeter, 1, {340, 80}},
                            {kVoltmeter, 0, {80, 70}}, {kRheostat, 0, {215, 60}}};
    // Indexed first by position in parts, then by terminal number, and held in canvas coordinates.
    std::vector<std::vector<QPoint>> ends;
    for (const Placed& part : parts) {
        const Frame f = frame_of(part.kind);
        const QImage picture = part.kind == kLamp ? lamp_picture(part.state) : render(*find_picture(part.kind, part.state));
        // Subtracting the reference puts that point of the picture exactly on part.at. With a
        // reference of (10, 5), the cell at (70, 190) would have its top left at (60, 185).
        draw_keyed(canvas, picture, part.at - f.reference);
        std::vector<QPoint> points;
        for (const QPoint t : f.terminals) points.push_back(part.at - f.reference + t);
        ends.push_back(points);
    }
    // The painter starts after the pictures have been written pixel by pixel, so the wires lie on
    // top of them.
    QPainter p(&canvas);
    p.setPen(QPen(QColor(0, 64, 128), 2));
    // Takes part and terminal indexes without checking them, so reordering parts means renumbering
    // the calls below.
    const auto join = [&](int a, int ta, int b, int tb) { p.drawLine(ends[a][ta], ends[b][tb]); };
    join(0, 1, 1, 0);  // cell + to switch
    join(1, 1, 2, 2);  // switch to the ammeter's 0.6
    join(2, 0, 4, 3);  // ammeter - to rheostat B
    join(4, 0, 0, 0);  // rheostat C back to the cell -
    join(3, 0, 0, 0);  // voltmeter across the cell
    join(3, 1, 0, 1);
    const QPoint r = parts[4].at;
    // The same slider formula as in with_overlays, with the slider at 0.3: 0.3 * 60 is 18, so x is
    // 215 + 18 - 31 = 202.
    const int sx = r.x() + 18 - 31;
    p.setPen(QPen(QColor(100, 100, 100), 5));
    p.drawLine(sx, r.y() - 18, sx, r.y() - 9);
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.drawLine(sx, r.y() - 18, sx, r.y() - 8);
    return canvas;
}

}  // namespace

std::vector<QImage> contact_sheet(int zoom) {
    std::vector<Tile> tiles;
    for (const PictureFile& file : picture_files()) {
        const QImage plain = render(file);
        tiles.push_back({QString::fromUtf8(file.name), plain, zoom});
        tiles.push_back({QStringLiteral("+ overlay"), with_overlays(plain, file.kind, frame_of(file.kind)), zoom});
    }
    for (int k = 1; k <= 11; ++k) tiles.push_back({QStringLiteral("lamp %1").arg(k), lamp_picture(k), zoom});
    for (const NamedImage& b : box_pictures()) tiles.push_back({QStringLiteral("box ") + b.name, b.image, zoom});
    // This and the next two are shown at their own size whatever the zoom.
    tiles.push_back({QStringLiteral("Formbzx.obj"), resistance_box_panel(), 1});
    tiles.push_back({QStringLiteral("show.bmp"), about_picture(), 1});
    tiles.push_back({QStringLiteral("warning.bmp"), warning_picture(), 1});
    // Doubled, the 430 pixel canvas is 860 wide and still fits a 900 pixel page after the left
    // gap.
    tiles.push_back({QStringLiteral("on the canvas"), canvas_scene(), 2});

    // Pages small enough to look at without shrinking.
    constexpr int kWidth = 900, kHeight = 760, kGap = 14, kLabel = 16;
    std::vector<QImage> pages;
    QImage page;
    QPainter p;
    int x = kGap, y = kGap, row_h = 0;
    // The painter must let go of the old page before emplace_back, because a growing vector may
    // move its images while the painter still points at one. The font is set again for each page,
    // since begin resets the painter's state.
    const auto new_page = [&] {
        if (p.isActive()) p.end();
        pages.emplace_back(kWidth, kHeight, QImage::Format_RGB32);
        pages.back().fill(Qt::white);
        p.begin(&pages.back());
        p.setFont(font(FontFace::Cjk, 11));
        x = kGap, y = kGap, row_h = 0;
    };
    new_page();
    for (const Tile& t : tiles) {
        const QSize s = t.image.size() * t.scale;
        // The wrap comes before the page check, so the height is tested at the row where the tile
        // would really go.
        if (x + s.width() > kWidth) {
            x = kGap;
            y += row_h + kGap;
            row_h = 0;
        }
        // This can also happen in the middle of a row, when a tile is taller than those before it;
        // new_page then resets x as well.
        if (y + s.height() + kLabel > kHeight) new_page();
        p.setPen(QColor(90, 90, 90));
        p.drawText(QPoint(x, y + 12), t.name);
        p.drawImage(QRect(QPoint(x, y + kLabel), s), t.image);
        // A narrow tile still takes 90 pixels, to leave room for its label. A 40 by 30 picture at
        // zoom 2 is 80 by 60, moves x on by 104 and needs a row height of 76.
        x += std::max(s.width(), 90) + kGap;
        row_h = std::max(row_h, s.height() + kLabel);
    }
    p.end();
    return pages;
}

}  // namespace ampelora::art

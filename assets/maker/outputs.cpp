// The lamp's brightness pictures, the signal lamp and the electric bell.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "drawings.h"
#include "kit.h"
#include "model/kinds.h"

namespace ampelora::art {

namespace {

// The outline is symmetrical about cx, with its greatest half width, 10.5, at y = 11. Only the
// horizontal position can be moved; the heights are fixed and match the filament and screw base in
// lamp_painting.
QPainterPath bulb_outline(double cx) {
    QPainterPath glass;
    glass.moveTo(cx - 4.2, 26);
    glass.cubicTo(cx - 4.6, 21, cx - 10.5, 19, cx - 10.5, 11);
    glass.cubicTo(cx - 10.5, 4, cx - 5.5, 0.8, cx, 0.8);
    glass.cubicTo(cx + 5.5, 0.8, cx + 10.5, 4, cx + 10.5, 11);
    glass.cubicTo(cx + 10.5, 19, cx + 4.6, 21, cx + 4.2, 26);
    glass.closeSubpath();
    return glass;
}

QColor mix(QColor a, QColor b, double t) {
    const auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

}  // namespace

// Index 0 and 1 give an unlit lamp, 2 to 10 rising brightness, and 11 or more a burnt-out one.
// Layers are painted from back to front: halo, glass, inner glow, filament, base and posts. The
// background stays transparent.
QImage lamp_painting(int index, double scale) {
    const Frame f = frame_of(kLamp);
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const bool burnt = index >= 11;
    // Nine steps from dark to full: index 2 gives 1/9, index 10 gives 1. Dividing by 9.0 avoids
    // integer division, which would turn all but the last step into 0.
    const double glow = burnt || index <= 1 ? 0 : (index - 1) / 9.0;  // 0 .. 1
    const double cx = 14;
    QImage image(scaled_extent(kLampWidth, scale), scaled_extent(kLampHeight, scale),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before translucent colours are
    // blended onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on all coordinates are in unscaled lamp units, the same ones the terminals use;
    // only the image size was computed with the scale.
    if (scale != 1) p.scale(scale, scale);
    const QPainterPath glass = bulb_outline(cx);
    const QPointF filament(cx, 10.5);
    // Halo round the lit bulb, warm orange when faint, yellow when bright.
    const double warm = std::pow(glow, 0.7);
    if (glow > 0) {
        // The halo grows from about 8.8 to 15 units. It becomes wider than the glass, whose half
        // width is 10.5, from index 5 on: 8 + 7 * 4/9 = 11.1. Below that it merely tints what
        // shows through the glass.
        const double r = 8 + 7 * glow;
        QRadialGradient halo(filament, r);
        halo.setColorAt(0, mix(QColor(255, 140, 30, 120), QColor(255, 236, 90, 225), glow));
        halo.setColorAt(1, QColor(255, 200, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(filament, r, r);
    }
    // The glass: clear, warm when lit, smoked when burnt out.
    QRadialGradient g(filament, 12);
    if (burnt) {
        g.setColorAt(0, QColor(96, 92, 88, 230));
        g.setColorAt(1, QColor(150, 146, 140, 220));
    } else {
        // The glass uses warm instead of glow so that faint levels already show colour: at index
        // 2, glow is 0.11 but warm is about 0.21. At 0 and 1 the two are equal, so the end colours
        // are unaffected.
        g.setColorAt(0, mix(QColor(230, 236, 242, 110), QColor(255, 248, 200, 250), warm));
        g.setColorAt(1, mix(QColor(200, 212, 224, 150), QColor(255, 178, 50, 235), warm));
    }
    p.setBrush(g);
    p.setPen(QPen(burnt ? QColor(70, 66, 62) : mix(QColor(120, 136, 150), QColor(210, 130, 30), warm), 0.8));
    p.drawPath(glass);
    // Painted over the glass, unlike the halo, so the light seems to come from inside the bulb.
    // Its radius of at most 9 keeps it within the widest part of the glass.
    if (glow > 0) {
        const double r = 3 + 6 * glow;
        QRadialGradient inner(filament, r);
        inner.setColorAt(0, mix(QColor(255, 110, 20, 200), QColor(255, 255, 235, 255), glow));
        inner.setColorAt(1, QColor(255, 200, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(inner);
        p.drawEllipse(filament, r, r);
    }
    // Stem, support wires and the filament.
    p.setPen(QPen(QColor(150, 150, 156), 0.6));
    // The support wires end at cx - 4.5 and cx + 4.5 at height 10.5, the points where the filament
    // is attached; move them together.
    p.drawLine(QPointF(cx - 1.5, 25), QPointF(cx - 4.5, 10.5));
    p.drawLine(QPointF(cx + 1.5, 25), QPointF(cx + 4.5, 10.5));
    const QColor hot = glow > 0 ? mix(QColor(255, 90, 10), QColor(255, 255, 240), glow) : QColor(70, 60, 50);
    p.setPen(QPen(hot, 0.9 + 0.5 * glow));
    QPainterPath coil;
    // The second moveTo starts a separate piece, so the broken filament is two loose ends with
    // nothing drawn between them.
    if (burnt) {
        coil.moveTo(cx - 4.5, 10.5);
        coil.lineTo(cx - 2.5, 12.5);
        coil.lineTo(cx - 1.5, 14.5);
        coil.moveTo(cx + 4.5, 10.5);
        coil.lineTo(cx + 3, 13);
    } else {
        coil.moveTo(cx - 4.5, 10.5);
        // Nine steps of 1 unit carry the zigzag from cx - 4.5 to cx + 4.5, exactly the distance
        // between the support wires.
        for (int k = 1; k <= 9; ++k) coil.lineTo(cx - 4.5 + k, k % 2 ? 9.3 : 11.7);
    }
    p.drawPath(coil);
    if (!burnt) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // covers 100 to 170 degrees, a reflection on the upper left of the glass.
        p.drawArc(QRectF(cx - 8, 3, 8, 10), 100 * 16, 70 * 16);
    }
    // Screw base in its socket, with the side lug and the foot contact.
    const QRectF screw(cx - 4.5, 25, 9, 8);
    cylinder_v(p, screw, kBrass, 1);
    p.setPen(QPen(kBrassDark, 0.7));
    // Each thread falls by 1.6 units from left to right. The socket is painted next and covers
    // everything from y = 30 down, so just the upper threads remain in view.
    for (double y = screw.top() + 1.5; y < screw.bottom(); y += 2)
        p.drawLine(QPointF(screw.left(), y + 0.8), QPointF(screw.right(), y - 0.8));
    cylinder_v(p, QRectF(cx - 6.5, 30, 13, 7), QColor(48, 46, 44), 1.5);
    p.setPen(QPen(kBrassDark, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Terminal 1 is wired to the side of the socket and terminal 2 to the foot contact below it,
    // the two connections of a screw-base lamp.
    p.drawLine(t1, QPointF(cx - 6, t1.y()));
    p.drawLine(QPointF(cx, 37), QPointF(cx, 39));
    p.drawLine(QPointF(cx, 39), t2);
    binding_post(p, t1, Knob::Brass, 3.0);
    binding_post(p, t2, Knob::Brass, 3.2);
    // Ends painting before the image is returned, so no active painter is left on it.
    p.end();
    return image;
}

// Hands the transparent painting to lay_on_white; call lamp_painting directly where the background
// has to stay transparent.
QImage lamp_picture(int index, double scale) { return lay_on_white(lamp_painting(index, scale)); }

// The state is ignored, since the light is a separate disc laid over the lens. That disc spans x -
// 13 to x + 9, so its centre is x - 2 and its radius 11; the lens position and the glass radius
// come from these numbers and must change with them.
void draw_signal_lamp(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width();
    // The lens sits under the light disc (x - 13, y - 11)..(x + 9, y + 11).
    const QPointF lens(f.reference.x() - 2, f.reference.y() + 0);
    rounded_box(p, QRectF(1, 4, w - 2, 18), QColor(54, 56, 60), 3);
    p.save();
    QRadialGradient chrome(lens - QPointF(4, 5), 16);
    chrome.setColorAt(0, kSteelLight);
    chrome.setColorAt(0.7, kSteel);
    chrome.setColorAt(1, kSteelDark);
    p.setBrush(chrome);
    p.setPen(QPen(kSteelDark, 0.7));
    // Slightly larger than the glass of radius 11 drawn over it, leaving a chrome ring 1.6 wide.
    p.drawEllipse(lens, 12.6, 12.6);
    QRadialGradient glass(lens - QPointF(3, 3.5), 12);
    glass.setColorAt(0, QColor(236, 240, 232));
    glass.setColorAt(0.6, QColor(176, 190, 180));
    glass.setColorAt(1, QColor(110, 124, 116));
    p.setBrush(glass);
    p.setPen(QPen(QColor(70, 80, 76), 0.6));
    p.drawEllipse(lens, 11, 11);
    // Fresnel rings of the lens.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.7));
    // The brush was switched off above; otherwise every ring would be filled with the glass
    // gradient again.
    for (const double r : {3.5, 6.5, 9.0}) p.drawEllipse(lens, r, r);
    p.restore();
    for (const QPointF t : {t1, t2}) {
        p.save();
        p.setPen(QPen(kBrassDark, 2.4));
        // The side is chosen by comparing positions, so either terminal may be the left one. The
        // strip stops 12 units from the lens centre, on the chrome ring, and does not cross the
        // glass.
        p.drawLine(t, QPointF(t.x() < lens.x() ? lens.x() - 12 : lens.x() + 12, t.y()));
        p.restore();
        binding_post(p, t, Knob::Brass, 4.2);
    }
}

// The state is ignored. The magnet, armature and hammer have fixed heights, while the gong is
// placed from the bottom edge, so a new frame height means moving the hammer as well.
void draw_bell(QPainter& p, const Frame& f, int) {
    const QPointF t1 = pixel_centre(f.terminals[0]), t2 = pixel_centre(f.terminals[1]);
    const double w = f.size.width(), h = f.size.height();
    const double cx = w / 2;
    wood_board(p, QRectF(2, 0.5, w - 4, h - 10), 3);
    // Wires from the posts to the coils.
    p.save();
    p.setPen(QPen(kCopper, 1.0));
    // The first wire ends in the middle of the left coil, which spans cx - 14.5 to cx - 3.5. The
    // second goes to the spring and contact screw at the right edge, not to a coil, as the bell's
    // current passes through that contact.
    p.drawLine(t1, QPointF(cx - 9, 14));
    p.drawLine(t2, QPointF(w - 6, 20));
    p.restore();
    // Electromagnet: two coils under an iron yoke.
    cylinder_h(p, QRectF(cx - 16, 9.5, 32, 3.5), kSteelDark, 1);
    // With a width of 11, these left edges place the coils symmetrically about cx, 7 units apart.
    for (const double x : {cx - 14.5, cx + 3.5}) {
        const QRectF coil(x, 13, 11, 17);
        cylinder_v(p, coil, kCopper, 1.5);
        p.save();
        p.setPen(QPen(shade(kCopper, 0.55), 0.5));
        for (double y = coil.top() + 1; y < coil.bottom(); y += 1.3)
            p.drawLine(QPointF(coil.left() + 0.5, y), QPointF(coil.right() - 0.5, y));
        p.restore();
        // The core is centred under its coil and ends at 32.5, half a unit above the armature at
        // 33, so a narrow gap remains.
        cylinder_v(p, QRectF(x + 3, 30, 5, 2.5), kSteel);
    }
    // Armature on its flat spring, the contact screw and the hammer.
    p.save();
    p.setPen(QPen(kSteelLight, 1.1));
    p.drawLine(QPointF(w - 6.5, 18), QPointF(w - 6.5, 35));
    p.restore();
    cylinder_h(p, QRectF(cx - 15, 33, 33, 3.5), kSteel, 1);
    screw_head(p, QPointF(w - 7, 24), 2.3);
    p.save();
    p.setPen(QPen(kSteelDark, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The arm is drawn before the gong, so the gong covers it where they overlap. The ball comes
    // after the gong and appears in front of the rim.
    p.drawLine(QPointF(cx - 1, 36), QPointF(cx - 3, 47));
    p.restore();
    // The gong.
    const QPointF gong(cx, h - 12.5);
    QRadialGradient dome(gong - QPointF(3.5, 4), 14);
    dome.setColorAt(0, kBrassLight);
    dome.setColorAt(0.35, QColor(226, 186, 86));
    dome.setColorAt(0.8, kBrass);
    dome.setColorAt(1, kBrassDark);
    p.save();
    p.setPen(QPen(kBrassDark, 0.8));
    p.setBrush(dome);
    p.drawEllipse(gong, 11.5, 11.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 190, 150), 0.8));
    p.drawEllipse(gong, 8, 8);
    p.restore();
    screw_head(p, gong, 2.2);
    QRadialGradient ball(QPointF(cx - 4, 47), 4);
    ball.setColorAt(0, kSteelLight);
    ball.setColorAt(1, kSteelDark);
    p.save();
    p.setPen(QPen(kSteelDark, 0.6));
    p.setBrush(ball);
    p.drawEllipse(QPointF(cx - 3.2, 48), 3.2, 3.2);
    p.restore();
    binding_post(p, t1, Knob::Brass, 3.9);
    binding_post(p, t2, Knob::Brass, 3.9);
}

}  // namespace ampelora::art

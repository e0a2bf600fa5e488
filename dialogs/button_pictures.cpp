/*
 * Paints a tick and a cross as vector strokes on transparent 16 by 16 pixmaps and pairs a coloured
 * with a grey version in one icon, so Qt picks the picture from the button's state. Pixmaps need a
 * running QGuiApplication, so icons cannot be built during static initialisation.
 */
#include "dialogs/button_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ampelora {

namespace {

QPixmap draw(ButtonPicture picture, bool enabled) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    QColor colour;
    if (picture == ButtonPicture::Ok) {
        path.moveTo(2.5, 8.5);
        path.lineTo(6.5, 12.5);
        path.lineTo(13.5, 3.5);
        colour = enabled ? QColor(0, 128, 0) : QColor(128, 128, 128);
    } else {
        path.moveTo(3.5, 3.5);
        path.lineTo(12.5, 12.5);
        // A second moveTo starts a separate stroke, so no line joins the two arms.
        path.moveTo(12.5, 3.5);
        path.lineTo(3.5, 12.5);
        colour = enabled ? QColor(200, 0, 0) : QColor(128, 128, 128);
    }
    if (!enabled) {
        // The sunken grey of a disabled glyph: a white shadow under the grey.
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Drawn first and one pixel down and right, so the grey stroke leaves only an edge of it
        // visible.
        p.drawPath(path.translated(1, 1));
    }
    p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return pixmap;
}

}  // namespace

QIcon button_icon(ButtonPicture picture) {
    QIcon icon;
    icon.addPixmap(draw(picture, true), QIcon::Normal);
    icon.addPixmap(draw(picture, false), QIcon::Disabled);
    return icon;
}

}  // namespace ampelora

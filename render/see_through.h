#pragma once
// Pictures are see-through where they have the colour of their bottom left
// pixel. Done once at loading, so a redraw only blends.
#include <QImage>

namespace ampelora {

// Premultiplied ARGB copy with the key colour fully transparent; a null
// image stays null.
QImage see_through(const QImage& picture);

}  // namespace ampelora

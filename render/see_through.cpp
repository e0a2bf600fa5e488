/*
 * Keys out one colour by comparing each pixel with the bottom left one.
 */
#include "render/see_through.h"

namespace ampelora {

QImage see_through(const QImage& picture) {
    if (picture.isNull()) return {};
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off, so only the colour decides; the null check above keeps this pixel
    // inside the image.
    const QRgb key = argb.pixel(0, argb.height() - 1) & RGB_MASK;
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            line[x] = (line[x] & RGB_MASK) == key ? 0 : (line[x] | 0xFF000000u);
    }
    return argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace ampelora

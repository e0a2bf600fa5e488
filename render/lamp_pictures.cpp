/*
 * Passes each lamp picture through see_through once, when the set is built, and then hands them
 * out by a number counted from 1, with an empty image outside the range.
 */
#include "render/lamp_pictures.h"

#include <QString>

#include "render/see_through.h"

namespace ampelora {

LampPictures::LampPictures(const std::array<QImage, kCount>& pictures) {
    for (int i = 0; i < kCount; ++i) pictures_[i] = see_through(pictures[i]);
}

LampPictures LampPictures::from_resources() {
    std::array<QImage, kCount> pictures;
    for (int i = 0; i < kCount; ++i) pictures[i] = QImage(QStringLiteral(":/lamp/%1.png").arg(i + 1));
    LampPictures out(pictures);
    // A set built from a caller's own array keeps this false.
    out.drawn_ = true;
    return out;
}

const QImage& LampPictures::picture(int n) const {
    if (n < 1 || n > kCount) return empty_;
    return pictures_[n - 1];
}

}  // namespace ampelora

#include "render/scaled_pictures.h"

#include "render/see_through.h"
#include "vector_pictures.h"

namespace ampelora {

QImage smoothly_scaled(const QImage& picture, double scale) {
    if (picture.isNull()) return {};
    return picture.scaled(art::scaled_extent(picture.width(), scale), art::scaled_extent(picture.height(), scale),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

ScaledPictures::ScaledPictures(const PictureSet& pictures, const LampPictures& lamps)
    : pictures_(pictures), lamps_(lamps) {}

void ScaledPictures::follow(double scale) {
    if (scale == scale_ && generation_ == pictures_.generation()) return;
    scale_ = scale;
    generation_ = pictures_.generation();
    slot_made_.fill(false);
    lamp_made_.fill(false);
}

const QImage& ScaledPictures::slot(int n, double scale) {
    if (scale == 1) return pictures_.slot(n);
    if (n < 0 || n >= PictureSet::kSlots) return empty_;
    follow(scale);
    if (!slot_made_[n]) {
        const PictureFile* file = picture_file(n);
        QImage made;
        if (file && pictures_.built(n))
            made = see_through(art::run_file_picture(QString::fromUtf8(file->path), scale));
        if (made.isNull()) made = smoothly_scaled(pictures_.slot(n), scale);
        slots_[n] = made;
        slot_made_[n] = true;
    }
    return slots_[n];
}

const QImage& ScaledPictures::lamp(int n, double scale) {
    if (scale == 1) return lamps_.picture(n);
    if (n < 1 || n > LampPictures::kCount) return empty_;
    follow(scale);
    if (!lamp_made_[n - 1]) {
        QImage made;
        if (lamps_.drawn()) made = see_through(art::lamp_drawing(n, scale));
        if (made.isNull()) made = smoothly_scaled(lamps_.picture(n), scale);
        lamps_made_[n - 1] = made;
        lamp_made_[n - 1] = true;
    }
    return lamps_made_[n - 1];
}

}  // namespace ampelora

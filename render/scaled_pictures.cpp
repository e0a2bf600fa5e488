/*
 * Makes pictures for scales other than 1, either by drawing a built file again or by smoothly
 * scaling the loaded image. The free functions build their result on each call, while
 * ScaledPictures keeps its own and runs follow before it looks at its flags, so nothing made for
 * an old scale or generation is handed out. It holds only references, so the picture set and the
 * lamps must outlive it.
 */
#include "render/scaled_pictures.h"

#include <QFile>

#include "render/see_through.h"
#include "vector_pictures.h"

namespace ampelora {

QImage smoothly_scaled(const QImage& picture, double scale) {
    if (picture.isNull()) return {};
    // Both sides are computed separately, so the aspect ratio is ignored; keeping it could let Qt
    // pick a size that differs from the computed one.
    return picture.scaled(art::scaled_extent(picture.width(), scale), art::scaled_extent(picture.height(), scale),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage slot_at_scale(const PictureSet& pictures, int n, double scale) {
    const PictureFile* file = picture_file(n);
    QImage made;
    if (file && pictures.built(n)) made = see_through(art::run_file_picture(QString::fromUtf8(file->path), scale));
    // Covers user pictures, slots without a file and drawings that come back null; an empty slot
    // stays null.
    if (made.isNull()) made = smoothly_scaled(pictures.slot(n), scale);
    return made;
}

QImage slot_for_screen(const PictureSet& pictures, int n, double dpr) {
    if (dpr == 1) return pictures.slot(n);
    QImage out = slot_at_scale(pictures, n, dpr);
    out.setDevicePixelRatio(dpr);
    return out;
}

QImage lamp_for_screen(const LampPictures& lamps, int n, double dpr) {
    if (dpr == 1 || lamps.picture(n).isNull()) return lamps.picture(n);
    QImage out = lamps.drawn() ? see_through(art::lamp_drawing(n, dpr)) : smoothly_scaled(lamps.picture(n), dpr);
    out.setDevicePixelRatio(dpr);
    return out;
}

QImage run_folder_picture(const std::string& base_dir, const QString& relative_path, double dpr,
                          const char* format) {
    QFile file(QString::fromStdString(base_dir) + relative_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    QImage picture = QImage::fromData(bytes, format);
    if (picture.isNull() || dpr == 1) return picture;
    QString path = relative_path;
    // Doubled slashes go, so "//warning.bmp" is looked up as "/warning.bmp".
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    QImage out;
    if (built_picture_file(path.toUtf8().constData(), bytes)) out = art::run_file_picture(path, dpr);
    if (out.isNull())
        out = picture.scaled(art::scaled_extent(picture.width(), dpr), art::scaled_extent(picture.height(), dpr),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(dpr);
    return out;
}

ScaledPictures::ScaledPictures(const PictureSet& pictures, const LampPictures& lamps)
    : pictures_(pictures), lamps_(lamps) {}

void ScaledPictures::follow(double scale) {
    // generation_ starts at -1 and the set's counter at 0, so the first call clears the flags.
    if (scale == scale_ && generation_ == pictures_.generation()) return;
    scale_ = scale;
    generation_ = pictures_.generation();
    slot_made_.fill(false);
    lamp_made_.fill(false);
}

const QImage& ScaledPictures::slot(int n, double scale) {
    // Returns before follow, so going from 2 to 1 and back to 2 without a loading in between keeps
    // the pictures made at 2.
    if (scale == 1) return pictures_.slot(n);
    if (n < 0 || n >= PictureSet::kSlots) return empty_;
    follow(scale);
    if (!slot_made_[n]) {
        slots_[n] = slot_at_scale(pictures_, n, scale);
        // Set even for a null result, so an empty slot is not tried again on each call.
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

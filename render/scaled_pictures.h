#pragma once
// The canvas pictures at a scale other than 1, made on first use and kept
// until the scale or the picture set changes: a file the build wrote is
// drawn again from its drawing at that scale, a picture a user put in the
// obj folder is scaled smoothly. At scale 1 the loaded pictures serve.
#include <QImage>
#include <array>

#include "render/lamp_pictures.h"
#include "render/picture_set.h"

namespace ampelora {

class ScaledPictures {
public:
    ScaledPictures(const PictureSet& pictures, const LampPictures& lamps);

    const QImage& slot(int n, double scale);
    const QImage& lamp(int n, double scale);

private:
    void follow(double scale);

    const PictureSet& pictures_;
    const LampPictures& lamps_;
    double scale_ = 1;
    int generation_ = -1;
    std::array<QImage, PictureSet::kSlots> slots_;
    std::array<bool, PictureSet::kSlots> slot_made_{};
    std::array<QImage, LampPictures::kCount> lamps_made_;
    std::array<bool, LampPictures::kCount> lamp_made_{};
    QImage empty_;
};

// A picture scaled smoothly by `scale`, to the size its drawing would have.
QImage smoothly_scaled(const QImage& picture, double scale);

}  // namespace ampelora

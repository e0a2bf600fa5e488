#pragma once
// The canvas pictures at a scale other than 1, made on first use and kept
// until the scale or the picture set changes: a file the build wrote is
// drawn again from its drawing at that scale, a picture a user put in the
// obj folder is scaled smoothly. At scale 1 the loaded pictures serve.
#include <QImage>
#include <array>
#include <string>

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

// Slot n at `scale`: drawn again when the slot holds the build's file,
// else the loaded picture scaled smoothly.
QImage slot_at_scale(const PictureSet& pictures, int n, double scale);

// For windows on a screen of pixel ratio `dpr`, carrying that ratio, so a
// window shows them at their size in its own pixels: a slot picture, and a
// file of the run folder ("/show.bmp", "//warning.bmp", "/obj/Formbzx.obj";
// null when it cannot be read as a bitmap).
QImage slot_for_screen(const PictureSet& pictures, int n, double dpr);
QImage lamp_for_screen(const LampPictures& lamps, int n, double dpr);
// `format` null: whatever the file holds.
QImage run_folder_picture(const std::string& base_dir, const QString& relative_path, double dpr,
                          const char* format = nullptr);

}  // namespace ampelora

#pragma once
// The picture files of the obj folder: file name, the kind whose frame they
// fill, the state they show and the drawing that makes them.
#include <QImage>
#include <span>

#include "drawings.h"

namespace ampelora::art {

struct PictureFile {
    const char* name;  // below the obj folder, UTF-8
    int kind;
    int state;
    Drawer draw;
};

std::span<const PictureFile> picture_files();
const PictureFile* find_picture(int kind, int state);
QImage render(const PictureFile& file, double scale = 1);
// The drawing of a picture file of the obj folder by its name, null for
// names not ours.
const PictureFile* find_picture_file(const QString& name);

}  // namespace ampelora::art

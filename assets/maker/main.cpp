// Writes the program's run-time pictures and sounds, or the pictures that
// are compiled into it, or contact sheets to look at them.
//   ampelora-picture-maker run <dir>          the program's working directory
//   ampelora-picture-maker resources <dir>    lamp/*.png, box/*.png, run/digests.txt
//   ampelora-picture-maker sheet <png> [zoom] pages <name>-1.png, <name>-2.png, ...
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>

#include "box.h"
#include "catalogue.h"
#include "drawings.h"
#include "sheet.h"
#include "sounds.h"
#include "vector_pictures.h"

namespace {

using namespace ampelora::art;

// Creates the missing folders first, as QImage::save() does not. An unwritable path is reported on
// stderr and returned as false, leaving it to the caller whether to go on.
bool save_image(const QImage& image, const QString& path, const char* format) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool save_bytes(const QByteArray& bytes, const QString& path) {
    QFile f(path);
    // The order of the tests matters: the folder must exist before the file can be opened, and the
    // file must be open before it is written. A short write counts as a failure too.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !f.open(QIODevice::WriteOnly) ||
        f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The bytes the digests of the compiled-in list are taken of.
bool save_picture(const QString& run, const QString& relative_path) {
    // relative_path has to begin with a slash, because it is appended to the run folder as it
    // stands.
    return save_bytes(bmp_bytes(run_file_picture(relative_path, 1)), run + relative_path);
}

bool write_run_tree(const QString& run) {
    bool ok = true;
    // `&=` does not short-circuit, so one failed file does not stop the rest: each failure prints
    // its own line and the result is still false.
    for (const PictureFile& file : picture_files()) ok &= save_picture(run, "/obj/" + QString::fromUtf8(file.name));
    for (const char* path : {"/obj/Formbzx.obj", "/show.bmp", "/warning.bmp"})
        ok &= save_picture(run, QString::fromUtf8(path));
    ok &= save_bytes(wav_file(bell_ring()), run + QStringLiteral("/obj/电铃.wav"));
    ok &= save_bytes(wav_file(fuse_crack()), run + QStringLiteral("/obj/爆断.wav"));
    return ok;
}

bool write_resources(const QString& dir) {
    bool ok = true;
    // Lamp pictures are numbered from 1, and the number becomes the file name, lamp/1.png to
    // lamp/11.png.
    for (int k = 1; k <= 11; ++k) ok &= save_image(lamp_picture(k), dir + QString("/lamp/%1.png").arg(k), "PNG");
    for (const NamedImage& b : box_pictures()) ok &= save_image(b.image, dir + "/box/" + b.name + ".png", "PNG");
    ok &= save_bytes(run_tree_digests(), dir + "/run/digests.txt");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before text can be drawn into an image, so it comes before
    // any picture is made.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value() yields an empty string when there is no such argument, so a bare call falls through
    // to the usage text and exit code 2. Code 1 means that something could not be written.
    const QString what = args.value(1);
    if (args.size() == 3 && what == "run") return write_run_tree(args[2]) ? 0 : 1;
    if (args.size() == 3 && what == "resources") return write_resources(args[2]) ? 0 : 1;
    if ((args.size() == 3 || args.size() == 4) && what == "sheet") {
        // The zoom is 2 when left out. Text that is not a number converts to 0 and is raised to 1,
        // as are zero and negative values.
        const std::vector<QImage> pages = contact_sheet(args.size() == 4 ? std::max(1, args[3].toInt()) : 2);
        bool ok = true;
        for (std::size_t k = 0; k < pages.size(); ++k)
            ok &= save_image(pages[k], QString(args[2]).replace(".png", QString("-%1.png").arg(k + 1)), "PNG");
        return ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s run <dir> | resources <dir> | sheet <png> [zoom]\n", argv[0]);
    return 2;
}

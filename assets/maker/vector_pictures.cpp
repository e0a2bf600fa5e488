/*
 * Turns a run-folder path into a drawing, encodes drawings as BMP and hashes the bytes.
 * run_tree_digests sends the path of each catalogue file and window picture through that same
 * lookup, encoder and hash, so a listed digest matches what bmp_bytes gives for the path at scale
 * 1.
 */
#include "vector_pictures.h"

#include <QBuffer>
#include <QCryptographicHash>

#include "catalogue.h"
#include "drawings.h"

namespace ampelora::art {

namespace {

constexpr char kObj[] = "/obj/";

// The window pictures of the run folder, by path.
struct WindowPicture {
    const char* path;
    QImage (*draw)(double scale);
};
constexpr WindowPicture kWindowPictures[] = {
    {"/obj/Formbzx.obj", resistance_box_panel},
    {"/show.bmp", about_picture},
    {"/warning.bmp", warning_picture},
};

}  // namespace

QImage run_file_picture(const QString& relative_path, double scale) {
    // The table is tried before the catalogue because "/obj/Formbzx.obj" also carries the /obj/
    // prefix and would otherwise be looked up there.
    for (const WindowPicture& w : kWindowPictures)
        if (relative_path == QLatin1String(w.path)) return w.draw(scale);
    if (!relative_path.startsWith(QLatin1String(kObj))) return {};
    // sizeof counts the terminating NUL, so 6 - 1 = 5 characters are dropped: "/obj/a.obj" is
    // looked up as "a.obj".
    const PictureFile* file = find_picture_file(relative_path.mid(int(sizeof kObj) - 1));
    return file ? render(*file, scale) : QImage();
}

QImage lamp_drawing(int index, double scale) { return lamp_picture(index, scale); }

QByteArray bmp_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray file_digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

QByteArray run_tree_digests() {
    QByteArray out;
    const auto add = [&](const QString& path) {
        out += file_digest(bmp_bytes(run_file_picture(path, 1))) + ' ' + path.toUtf8() + '\n';
    };
    for (const PictureFile& f : picture_files()) add(QLatin1String(kObj) + QString::fromUtf8(f.name));
    for (const WindowPicture& w : kWindowPictures) add(QLatin1String(w.path));
    return out;
}

}  // namespace ampelora::art

/*
 * Loads the picture files of a folder into numbered slots and notes for each whether its bytes are
 * those the build drew. Loading stops at the first file that cannot be opened or decoded and
 * returns a message for the user; an empty optional means that every file was loaded.
 */
#include "render/picture_set.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "vector_pictures.h"

#include "render/see_through.h"

namespace ampelora {

namespace {

// Slot numbers are not positions in this table: 22 has no entry, so lookups compare the number,
// and picture_file(22) returns null.
constexpr PictureFile kFiles[] = {
    {1, "/obj/普通电阻1.obj"},       {2, "/obj/滑动变阻器1.obj"},    {3, "/obj/电阻丝1.obj"},
    {4, "/obj/变阻箱.obj"},          {5, "/obj/干电池1.obj"},        {6, "/obj/蓄电池.obj"},
    {7, "/obj/干电池组.obj"},        {8, "/obj/蓄电池组.obj"},       {9, "/obj/9v电池.obj"},
    {10, "/obj/超级电源1.obj"},      {11, "/obj/3_15v电压表.obj"},   {12, "/obj/06_3a电流表.obj"},
    {13, "/obj/灵敏电流计1.obj"},    {14, "/obj/电压表00.obj"},      {15, "/obj/电流表00.obj"},
    {16, "/obj/欧姆表00.obj"},       {17, "/obj/开关_1开.obj"},      {18, "/obj/开关_1合.obj"},
    {19, "/obj/单刀双掷开关_开.obj"}, {20, "/obj/单刀双掷开关_左.obj"}, {21, "/obj/单刀双掷开关_右.obj"},
    {23, "/obj/信号灯1.obj"},        {24, "/obj/电铃_1不震.obj"},    {25, "/obj/保险丝1.obj"},
    {26, "/obj/保险丝2.obj"},        {27, "/obj/二极管1.obj"},       {28, "/obj/继电器_1开.obj"},
    {29, "/obj/继电器_1合.obj"},
};

}  // namespace

std::span<const PictureFile> picture_files() { return kFiles; }

const PictureFile* picture_file(int slot) {
    for (const PictureFile& f : kFiles)
        if (f.slot == slot) return &f;
    return nullptr;
}

bool built_picture_file(const char* path, const QByteArray& bytes) {
    // "<digest> <path>" lines, compiled in by the build that drew the files.
    static const QByteArray digests = [] {
        // Read once, on the first call. If the list cannot be opened it stays empty, and every
        // file then counts as not built.
        QFile list(QString::fromLatin1(art::kDigestsResource));
        return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
    }();
    // The closing newline makes the path match to its end, so a longer path that merely starts the
    // same does not count.
    return digests.contains(art::file_digest(bytes) + ' ' + QByteArray(path) + '\n');
}

std::optional<std::string> PictureSet::load_picture_set(const std::string& base_dir) {
    // Raised before the first file is read, so a load that fails halfway also counts as a change:
    // slots already read keep their new pictures and the rest keep what they held.
    ++generation_;
    for (const PictureFile& f : kFiles) {
        const QString path = QString::fromStdString(base_dir + f.path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("不能装入图片“%1”：%2").arg(path, file.errorString()).toStdString();
        const QByteArray bytes = file.readAll();
        // Decoding from the bytes in memory means the picture and its digest come from the same
        // read of the file.
        QBuffer buffer;
        buffer.setData(bytes);
        // The files are bitmaps whatever their name says; nothing else is taken.
        QImageReader reader(&buffer, "bmp");
        const QImage picture = reader.read();
        if (picture.isNull())
            return QStringLiteral("不能装入图片“%1”：%2").arg(path, reader.errorString()).toStdString();
        slots_[f.slot] = see_through(picture);
        built_[f.slot] = built_picture_file(f.path, bytes);
    }
    return std::nullopt;
}

const QImage& PictureSet::slot(int n) const {
    if (n < 0 || n >= kSlots) return empty_;
    return slots_[n];
}

}  // namespace ampelora

#pragma once
// What the program takes from the drawings: every picture of the run folder
// and the compiled-in ones, drawn at any scale (device pixels per picture
// pixel), and the digests that tell the files the build wrote from ones a
// user put in their place.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace ampelora::art {

// Pixels a picture of `size` picture pixels takes at `scale`.
int scaled_extent(int size, double scale);

// The file below the run folder ("/obj/普通电阻1.obj", "/show.bmp", ...)
// drawn at `scale` on white, as the build writes it at scale 1; null for a
// file that is none of ours.
QImage run_file_picture(const QString& relative_path, double scale);

// The lamp's brightness picture 1..11 at `scale`, on white.
QImage lamp_drawing(int index, double scale);

// The bytes of a picture as the build writes it into the run folder.
QByteArray bmp_bytes(const QImage& image);

// "<sha-1 hex> <relative path>" lines of every picture file the build
// writes below the run folder.
QByteArray run_tree_digests();
inline constexpr char kDigestsResource[] = ":/run/digests.txt";

// The digest of a file's bytes as the lines above give it.
QByteArray file_digest(const QByteArray& bytes);

}  // namespace ampelora::art

#pragma once
// Stand-in pictures for canvas checks: each slot a body of its own colour
// on a magenta see-through key, with a post pixel at every terminal.
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "model/records.h"
#include "render/circuit_renderer.h"
#include "support/recording_sound.h"

namespace ampelora::test {

inline constexpr QRgb kKey = 0xFFFF00FF;
inline constexpr QRgb kPost = 0xFF102030;
inline constexpr QRgb kWhitePixel = 0xFFFFFFFF;

// The body colour of slot n.
QRgb slot_color(int slot);
// The body colour of lamp picture n (1..11).
QRgb lamp_color(int n);

struct SlotPicture {
    int slot;
    int width, height;
    std::vector<QPoint> posts;  // in picture pixels
};

// Sizes and posts of every slot, from the kinds' frames and terminals.
const std::vector<SlotPicture>& slot_pictures();

QImage make_picture(const SlotPicture& p);

// Writes the 28 files below a fresh temporary base folder.
class PictureFolder {
public:
    PictureFolder();
    std::string base() const { return dir_.path().toStdString(); }
    void write(int slot, const QImage& picture, const char* format = "BMP") const;

private:
    QTemporaryDir dir_;
};

LampPictures make_lamps();

// The renderer with stand-in pictures and an offscreen canvas.
class DrawingRig {
public:
    DrawingRig();
    QImage& draw(Circuit& c, const ViewState& view = {});
    QRgb at(int x, int y) const { return canvas_.pixel(x, y); }

    int resolve_pending = 0;
    RecordingSound sound;
    PictureSet pictures;
    LampPictures lamps;
    std::unique_ptr<CircuitRenderer> renderer;
    QImage canvas_;
};

bool near_color(QRgb a, QRgb b, int tolerance = 40);

}  // namespace ampelora::test

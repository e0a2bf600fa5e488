/*
 * Builds plain one-colour pictures in place of the real ones, so that a test can tell from a
 * single pixel which picture was drawn and where. A table gives each slot its size and terminal
 * posts; make_picture paints an entry, and PictureFolder saves them all under the file names the
 * loader expects. DrawingRig loads such a folder, adds lamp pictures made in memory, and draws
 * circuits with them on its own canvas.
 */
#include "test_pictures.h"

#include <QDir>
#include <cstdlib>

#include "model/kinds.h"
#include "render/picture_set.h"

namespace ampelora::test {

// A different colour for each slot, with every channel in range: slot 1 gives (46, 195, 93) and
// slot 29 gives (214, 55, 177).
QRgb slot_color(int slot) { return qRgb(40 + 6 * slot, 200 - 5 * slot, 90 + 3 * slot); }

QRgb lamp_color(int n) { return qRgb(20 * n, 100, 250 - 20 * n); }

namespace {

struct Frame {
    int slot;
    int kind;  // for the two-terminal frames and terminals
    int hx, hy;
    std::vector<Offset> terminals;
};

std::vector<SlotPicture> build_slot_pictures() {
    std::vector<SlotPicture> out;
    const std::pair<int, int> two_obj_slots[] = {
        {1, kResistor},       {3, kResistanceWire},     {4, kResistanceBox}, {5, kDryCell},
        {6, kStorageBattery}, {7, kDryBatteryPack},     {8, kStorageBatteryPack}, {9, kNineVoltBattery},
        {10, kPowerSupply},   {13, kGalvanometer},      {14, kDigitalVoltmeter}, {15, kDigitalAmmeter},
        {16, kDigitalOhmmeter}, {17, kSpstSwitch},      {18, kSpstSwitch},   {23, kSignalLamp},
        {24, kBell},          {25, kFuse},              {26, kFuse},         {27, kDiode},
    };
    for (const auto& [slot, kind] : two_obj_slots) {
        // Size and terminals come from the model's defaults, so these pictures follow any change
        // there. Slots that share a kind, such as 17 and 18, differ only in colour.
        const TwoObjDefaults& d = find_kind(kind)->two_obj;
        const int hx = d.half_size.dx, hy = d.half_size.dy;
        // Drawn one row below the frame, so a terminal is one row higher.
        out.push_back({slot, 2 * hx, 2 * hy,
                       {QPoint(hx + d.term1.dx, hy + d.term1.dy - 1), QPoint(hx + d.term2.dx, hy + d.term2.dy - 1)}});
    }
    // Offsets count from the centre, here without the one-row shift: in slot 2, 134 by 44, the
    // post at (-63, -15) lands on pixel (4, 7).
    const auto fixed = [&](int slot, int hx, int hy, std::vector<Offset> t) {
        SlotPicture p{slot, 2 * hx, 2 * hy, {}};
        for (const Offset& o : t) p.posts.emplace_back(hx + o.dx, hy + o.dy);
        out.push_back(p);
    };
    fixed(2, 67, 22, {{-63, -15}, {62, -15}, {-63, 6}, {62, 6}});
    fixed(11, 60, 54, {{-37, 50}, {6, 50}, {33, 50}});
    fixed(12, 60, 54, {{-37, 50}, {33, 50}, {6, 50}});
    for (int slot : {19, 20, 21}) fixed(slot, 53, 34, {{-48, 9}, {0, 27}, {46, 9}});
    for (int slot : {28, 29}) fixed(slot, 43, 29, {{-36, 24}, {-10, 24}, {38, -2}, {38, 12}});
    return out;
}

}  // namespace

// Built on the first call and kept, so references into it stay valid. Look entries up by their
// slot field, as the two-terminal ones come first.
const std::vector<SlotPicture>& slot_pictures() {
    static const std::vector<SlotPicture> table = build_slot_pictures();
    return table;
}

// The border stays in the key colour because the loader takes the see-through colour from the
// bottom left pixel. Posts go on last, or the fill would cover them.
QImage make_picture(const SlotPicture& p) {
    QImage image(p.width, p.height, QImage::Format_RGB32);
    image.fill(kKey);
    for (int y = 1; y < p.height - 1; ++y)
        for (int x = 1; x < p.width - 1; ++x) image.setPixel(x, y, slot_color(p.slot));
    for (const QPoint& post : p.posts) image.setPixel(post, kPost);
    return image;
}

PictureFolder::PictureFolder() {
    // Saving an image does not create directories, so this must come before the writes.
    QDir(dir_.path()).mkpath(QStringLiteral("obj"));
    for (const SlotPicture& p : slot_pictures()) write(p.slot, make_picture(p));
}

void PictureFolder::write(int slot, const QImage& picture, const char* format) const {
    // The format has to be passed, since Qt cannot tell it from the .obj ending. A slot without a
    // file writes nothing.
    for (const PictureFile& f : picture_files())
        if (f.slot == slot) picture.save(dir_.path() + QString::fromUtf8(f.path), format);
}

LampPictures make_lamps() {
    std::array<QImage, LampPictures::kCount> pictures;
    for (int n = 1; n <= LampPictures::kCount; ++n) {
        QImage image(27, 46, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 1; y < 45; ++y)
            for (int x = 1; x < 26; ++x) image.setPixel(x, y, lamp_color(n));
        // Lamp pictures are numbered from 1, the array from 0.
        pictures[n - 1] = image;
    }
    return LampPictures(pictures);
}

DrawingRig::DrawingRig() : lamps(make_lamps()), canvas_(1300, 900, QImage::Format_RGB32) {
    // The folder lasts only as long as this constructor, so the pictures are loaded here.
    const PictureFolder folder;
    pictures.load_picture_set(folder.base());
    renderer = std::make_unique<CircuitRenderer>(pictures, lamps);
    // Black shows up any pixel the renderer leaves unpainted, as its background is white.
    canvas_.fill(Qt::black);
}

// Returns the rig's own canvas, which the next draw overwrites; copy it to compare two drawings.
QImage& DrawingRig::draw(Circuit& c, const ViewState& view) {
    renderer->Draw_obj(canvas_, Scene{c, view, resolve_pending, sound});
    return canvas_;
}

// The tolerance is inclusive and applies to each channel alone: with 8, 46 matches 54 but not 55.
// Alpha is ignored.
bool near_color(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace ampelora::test

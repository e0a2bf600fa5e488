#pragma once
// The canvas: the full redraw of the tables into a QImage the caller owns,
// in the fixed order background, two-terminal elements, SPDT switches,
// relays, rheostats, pointer voltmeters, pointer ammeters, user wires.
// The state rules of fuse, lamp, diode and relay run as each is drawn.
#include <QFont>
#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/tables.h"
#include "render/lamp_pictures.h"
#include "render/device_map.h"
#include "render/picture_set.h"
#include "render/scaled_pictures.h"
#include "render/terminal_map.h"
#include "render/view_state.h"
#include "render/wide_line.h"
#include "render/wire_geometry.h"
#include "solver/response.h"

namespace ampelora {

class PenCanvas;

// The drawing area every canvas covers at least.
inline constexpr int kBackgroundWidth = 1200;
inline constexpr int kBackgroundHeight = 800;

// What one redraw reads and may change, and where the canvas's pixels
// lie in the bitmap (device resolution).
struct Scene {
    Circuit& circuit;
    const ViewState& view;
    int& resolve_pending;
    SoundOutput& sound;
    DeviceMap map{};
};

// Arial 13 px (fontconfig's metric twin where Arial is missing).
QFont readout_font();  // bold, drawn yellow on black
QFont label_font();    // regular, drawn blue
QFont parameter_font();  // Arial 11 px, the values on the apparatus

// The resistor's label: name, two spaces, resistance and "欧姆" (UTF-8).
std::string resistor_label(const TwoObjRecord& resistor);

class CircuitRenderer {
public:
    CircuitRenderer(const PictureSet& pictures, const LampPictures& lamps);

    void Draw_obj(QImage& canvas, const Scene& scene);
    // White over the whole canvas.
    void Draw_back(QImage& canvas, const DeviceMap& map = {});
    // One rheostat, drawn as the full redraw draws each.
    void Draw_hdbzq_i(QImage& canvas, const Scene& scene, int index);

    // The lamp picture slot 0 refers to: 1..11, 0 before any lamp was drawn.
    int lamp_slot() const { return lamp_slot_.picture(); }
    // The picture each lamp showed in the last redraw, by two_obj index;
    // 0 for the other records.
    std::vector<int> lamp_pictures() const { return std::vector<int>(lamp_pictures_.begin(), lamp_pictures_.end()); }

private:
    struct Frame {
        PenCanvas& pen;
        const Scene& scene;
    };
    using TwoObjMember = void (CircuitRenderer::*)(int index);
    struct TwoObjRoutine {
        int kind;
        TwoObjMember draw;
    };
    static const TwoObjRoutine kTwoObjRoutines[];

    void Draw_two_obj();
    void Draw_ddszkg();
    void Draw_dcjdq();
    void Draw_hdbzq();
    void Draw_3_15vbiao();
    void Draw_06_3abiao();
    void Draw_dianxian();
    // The values written on the apparatus ("显示参数"), over everything.
    void Draw_parameters();
    void parameter_label(int x, int top, const std::string& text);
    void ringing_marks(const TwoObjRecord& bell);

    void Draw_dianzu(int index);
    void Draw_dianyuan(int index);
    void Draw_dianyabiao(int index);
    void Draw_dianliubiao(int index);
    void Draw_diandeng(int index);
    void Draw_dddzkg(int index);
    void Draw_baoxiansi(int index);
    void Draw_dianzusi(int index);
    void Draw_bianzuxiang(int index);
    void Draw_gandianchi(int index);
    void Draw_xudianchi(int index);
    void Draw_gandianchizu(int index);
    void Draw_xudianchizu(int index);
    void Draw_9vdianchi(int index);
    void Draw_lmdlj(int index);
    void Draw_oumubiao(int index);
    void Draw_xinhaodeng(int index);
    void Draw_dianling(int index);
    void Draw_erjiguan(int index);

    void draw_rheostat(int index);
    void draw_meter(const MeterRecord& m, int index, int kind, int slot, double angle);
    void draw_wire(int index, const DianxianRecord& w);
    // The stamp of an arrowhead by its wing ends relative to the tip; null
    // once the cache is full of other shapes.
    const StrokeStamp* arrow_stamp(const Arrow& arrow);

    // The pictures at the bitmap's scale.
    const QImage& slot_picture(int slot);
    const QImage& lamp_picture_at(int n);

    // Helpers of the two-terminal members.
    TwoObjRecord& record(int index);
    void two_obj_picture(const TwoObjRecord& t, const QImage& picture);
    void two_obj_frame(const TwoObjRecord& t, int index);
    void digital_meter(int index, int slot);
    void frame(int kind, int index, int x, int y, int hx, int hy);
    void needle(int x, int y, double angle);
    // A picture with its top left corner at (x + dx, y + dy), clipped.
    void draw_picture(int x, int y, long long dx, long long dy, const QImage& picture);

    const PictureSet& pictures_;
    const LampPictures& lamps_;
    const QFont readout_font_;
    const QFont label_font_;
    const QFont parameter_font_;
    ScaledPictures scaled_;
    TerminalMap terminals_;
    std::unordered_map<std::uint64_t, StrokeStamp> arrow_stamps_;
    double arrow_stamp_scale_ = 1;
    LampSlot lamp_slot_;
    std::array<int, kTwoObjCapacity> lamp_pictures_{};
    Frame* frame_ = nullptr;
};

}  // namespace ampelora

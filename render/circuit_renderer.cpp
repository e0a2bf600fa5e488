/*
 * Draws a circuit onto an image through a PenCanvas, table by table: each element is a picture
 * plus what depends on its state, such as a needle, a reading or the red selection frame. Draw_obj
 * puts the pen and the scene in a local Frame and points frame_ at it; the element steps read both
 * from there, so they work only while a pass is running. Relays, lamps, fuses and diodes have a
 * rule applied to their record before the picture is drawn. Pen and brush settings carry over
 * between steps, so the order of calls matters.
 */
#include "render/circuit_renderer.h"

#include <cmath>

#include "model/canvas_point.h"
#include "model/gbk.h"
#include "model/kinds.h"
#include "model/number_text.h"
#include "model/parameters.h"
#include "render/colors.h"
#include "render/pen_canvas.h"
#include "model/truncate.h"

namespace ampelora {

namespace {

// Slots of the picture set.
enum Slot {
    kSlotResistor = 1,
    kSlotRheostat = 2,
    kSlotResistanceWire = 3,
    kSlotResistanceBox = 4,
    kSlotDryCell = 5,
    kSlotStorageBattery = 6,
    kSlotDryPack = 7,
    kSlotStoragePack = 8,
    kSlotNineVolt = 9,
    kSlotPowerSupply = 10,
    kSlotVoltmeter = 11,
    kSlotAmmeter = 12,
    kSlotGalvanometer = 13,
    kSlotDigitalVoltmeter = 14,
    kSlotDigitalAmmeter = 15,
    kSlotOhmmeter = 16,
    kSlotSwitchOpen = 17,
    kSlotSwitchClosed = 18,
    // The switch position 0..2 is added to this slot, so its three pictures must stay consecutive:
    // 19, 20 and 21.
    kSlotSpdtOff = 19,
    kSlotSignalLamp = 23,
    kSlotBell = 24,
    kSlotFuse = 25,
    kSlotFuseBlown = 26,
    kSlotDiode = 27,
    kSlotRelayReleased = 28,
    kSlotRelayPulledIn = 29,
};

struct HalfSize {
    int hx, hy;
};
// Half sizes give both the picture's top left corner and the selection frame: a rheostat at (200,
// 100) has its picture at (133, 78) and its frame from there to (267, 122).
constexpr HalfSize kRheostatHalf{67, 22};
constexpr HalfSize kMeterHalf{60, 54};
constexpr HalfSize kSpdtHalf{53, 34};
constexpr HalfSize kRelayHalf{43, 29};

QFont arial(bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // A pixel size, unlike a point size, does not change with the paint device's DPI, so text
    // keeps its proportion to the pictures.
    f.setPixelSize(13);
    f.setBold(bold);
    return f;
}

// The signal lamp's colour is a whole number kept in a double.
int stored_color(double value) { return truncate_to_int(value) & 0xFFFFFF; }

// The whole bitmap: what was drawn beyond the drawing area must go too.
void fill_background(PenCanvas& pen, const QImage& canvas, const DeviceMap& map) {
    // The image corners are mapped back to canvas coordinates, so the fill follows the map's scale
    // and offset; the extra 2 carries the far edges past the mapped corner.
    const Point first = map.canvas_pixel(QPointF(0, 0));
    const Point last = map.canvas_pixel(QPointF(canvas.width(), canvas.height()));
    pen.set_pen(kWhite, 1);
    pen.set_brush(kWhite);
    pen.rectangle(first.x, first.y, last.x + 2, last.y + 2);
}

}  // namespace

QFont readout_font() { return arial(true); }
QFont label_font() { return arial(false); }
QFont parameter_font() {
    QFont f = arial(false);
    f.setPixelSize(11);
    return f;
}

std::string resistor_label(const TwoObjRecord& resistor) {
    // The name is stored as GBK and must be converted before it is joined to the UTF-8 unit text,
    // or the string would mix two encodings.
    return gbk_to_utf8(resistor.name) + "  " + format_real15(resistor.r) + "欧姆";
}

// Draw_two_obj searches this table by kind, so a two-terminal kind without an entry is skipped
// without a picture or a frame.
const CircuitRenderer::TwoObjRoutine CircuitRenderer::kTwoObjRoutines[] = {
    {kResistor, &CircuitRenderer::Draw_dianzu},
    {kPowerSupply, &CircuitRenderer::Draw_dianyuan},
    {kDigitalVoltmeter, &CircuitRenderer::Draw_dianyabiao},
    {kDigitalAmmeter, &CircuitRenderer::Draw_dianliubiao},
    {kLamp, &CircuitRenderer::Draw_diandeng},
    {kSpstSwitch, &CircuitRenderer::Draw_dddzkg},
    {kFuse, &CircuitRenderer::Draw_baoxiansi},
    {kResistanceWire, &CircuitRenderer::Draw_dianzusi},
    {kResistanceBox, &CircuitRenderer::Draw_bianzuxiang},
    {kDryCell, &CircuitRenderer::Draw_gandianchi},
    {kStorageBattery, &CircuitRenderer::Draw_xudianchi},
    {kDryBatteryPack, &CircuitRenderer::Draw_gandianchizu},
    {kStorageBatteryPack, &CircuitRenderer::Draw_xudianchizu},
    {kNineVoltBattery, &CircuitRenderer::Draw_9vdianchi},
    {kGalvanometer, &CircuitRenderer::Draw_lmdlj},
    {kDigitalOhmmeter, &CircuitRenderer::Draw_oumubiao},
    {kSignalLamp, &CircuitRenderer::Draw_xinhaodeng},
    {kBell, &CircuitRenderer::Draw_dianling},
    {kDiode, &CircuitRenderer::Draw_erjiguan},
};

CircuitRenderer::CircuitRenderer(const PictureSet& pictures, const LampPictures& lamps)
    : pictures_(pictures),
      lamps_(lamps),
      readout_font_(readout_font()),
      label_font_(label_font()),
      parameter_font_(parameter_font()),
      scaled_(pictures, lamps) {}

// The scale comes from the current scene, so this needs frame_ to be set.
const QImage& CircuitRenderer::slot_picture(int slot) { return scaled_.slot(slot, frame_->scene.map.scale); }

const QImage& CircuitRenderer::lamp_picture_at(int n) { return scaled_.lamp(n, frame_->scene.map.scale); }

void CircuitRenderer::Draw_obj(QImage& canvas, const Scene& scene) {
    PenCanvas pen(canvas, scene.map);
    Frame f{pen, scene};
    // Points at a local, so it must be cleared before returning; the element steps would otherwise
    // reach a dead Frame.
    frame_ = &f;
    // Cleared for each pass, so an index that no longer holds a lamp reads 0 and not the picture
    // number of an earlier pass.
    lamp_pictures_.fill(0);
    fill_background(pen, canvas, scene.map);
    // Later steps paint over earlier ones: the wires come after all the element tables and so lie
    // on top of the pictures.
    Draw_two_obj();
    Draw_ddszkg();
    Draw_dcjdq();
    Draw_hdbzq();
    Draw_3_15vbiao();
    Draw_06_3abiao();
    Draw_dianxian();
    pen.set_pen_width(1);
    if (scene.view.show_parameters) Draw_parameters();
    frame_ = nullptr;
}

// Needs no Frame, because the fill takes its pen and map directly.
void CircuitRenderer::Draw_back(QImage& canvas, const DeviceMap& map) {
    PenCanvas pen(canvas, map);
    fill_background(pen, canvas, map);
}

// Draws one rheostat over what the canvas already shows, without clearing it first. The index
// check only keeps the access inside the array; a free record passes it, so the caller has to pick
// one in use.
void CircuitRenderer::Draw_hdbzq_i(QImage& canvas, const Scene& scene, int index) {
    if (index < 0 || index >= kHdbzqCapacity) return;
    PenCanvas pen(canvas, scene.map);
    Frame f{pen, scene};
    frame_ = &f;
    draw_rheostat(index);
    frame_ = nullptr;
}

// --- tables in drawing order ---

void CircuitRenderer::Draw_two_obj() {
    Circuit& c = frame_->scene.circuit;
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        for (const TwoObjRoutine& r : kTwoObjRoutines) {
            if (r.kind == c.two_obj[i].kind) {
                (this->*r.draw)(i);
                break;
            }
        }
    }
}

void CircuitRenderer::Draw_ddszkg() {
    Circuit& c = frame_->scene.circuit;
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        const DdszkgRecord& s = c.ddszkg[i];
        // Any other position has no picture, but the element still gets its frame when selected.
        if (s.position >= 0 && s.position <= 2)
            draw_picture(s.x, s.y, -kSpdtHalf.hx, -kSpdtHalf.hy, slot_picture(kSlotSpdtOff + s.position));
        frame(kSpdtSwitch, i, s.x, s.y, kSpdtHalf.hx, kSpdtHalf.hy);
    }
}

void CircuitRenderer::Draw_dcjdq() {
    Circuit& c = frame_->scene.circuit;
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        DcjdqRecord& d = c.dcjdq[i];
        // Runs before pulled_in is read, so the picture matches the state the rule leaves.
        relay_rule(d, frame_->scene.resolve_pending);
        // Other values select no picture, and only the selection frame can appear.
        if (d.pulled_in == 0 || d.pulled_in == 1)
            draw_picture(d.x, d.y, -kRelayHalf.hx, -kRelayHalf.hy,
                         slot_picture(d.pulled_in ? kSlotRelayPulledIn : kSlotRelayReleased));
        frame(kRelay, i, d.x, d.y, kRelayHalf.hx, kRelayHalf.hy);
    }
}

void CircuitRenderer::Draw_hdbzq() {
    for (int i = 0, n = first_free(frame_->scene.circuit.hdbzq); i < n; ++i) draw_rheostat(i);
}

void CircuitRenderer::draw_rheostat(int index) {
    const HdbzqRecord& h = frame_->scene.circuit.hdbzq[index];
    PenCanvas& pen = frame_->pen;
    draw_picture(h.x, h.y, -kRheostatHalf.hx, -kRheostatHalf.hy, slot_picture(kSlotRheostat));
    // The slider's share is truncated on its own before x is added: at x = 200 a slider of 0.5
    // gives 200 + 30 - 31 = 199, and 0 to 1 spans 169 to 229. Working in double and clipping
    // afterwards keeps a damaged slider or x from overflowing int.
    const int sx = clip_coordinate(truncate_to_int(h.x + std::trunc(h.slider * 60) - 31));
    const int top = offset_point(h.x, h.y, 0, -18).y;
    // The grip is two strokes on one line: a wide dark one, then a narrow light one over its
    // middle that runs one unit further down.
    pen.set_pen(kSliderDark, 5);
    pen.move_to(sx, top);
    pen.line_to(sx, top + 9);
    pen.set_pen(kSliderLight, 2);
    pen.move_to(sx, top);
    pen.line_to(sx, top + 10);
    // The frame and the needle set only the pen colour, so the slider's width of 2 would otherwise
    // thicken them.
    pen.set_pen_width(1);
    frame(kRheostat, index, h.x, h.y, kRheostatHalf.hx, kRheostatHalf.hy);
}

void CircuitRenderer::Draw_3_15vbiao() {
    Circuit& c = frame_->scene.circuit;
    for (int i = 0, n = first_free(c.vbiao); i < n; ++i)
        draw_meter(c.vbiao[i], i, kVoltmeter, kSlotVoltmeter, voltmeter_angle(c.vbiao[i]));
}

void CircuitRenderer::Draw_06_3abiao() {
    Circuit& c = frame_->scene.circuit;
    for (int i = 0, n = first_free(c.abiao); i < n; ++i)
        draw_meter(c.abiao[i], i, kAmmeter, kSlotAmmeter, ammeter_angle(c.abiao[i]));
}

void CircuitRenderer::draw_meter(const MeterRecord& m, int index, int kind, int slot, double angle) {
    draw_picture(m.x, m.y, -kMeterHalf.hx, -kMeterHalf.hy, slot_picture(slot));
    // The needle has to follow the picture, which would cover it, and the frame goes on last.
    needle(m.x, m.y, angle);
    frame(kind, index, m.x, m.y, kMeterHalf.hx, kMeterHalf.hy);
}

// --- shared steps ---

void CircuitRenderer::frame(int kind, int index, int x, int y, int hx, int hy) {
    const ViewState& v = frame_->scene.view;
    // Both must match, because each table counts its records from 0: index 3 can be a voltmeter
    // and a relay at once.
    if (v.selected_kind != kind || v.current_index != index) return;
    PenCanvas& pen = frame_->pen;
    // A brush left by an earlier step would fill the rectangle and hide the element.
    pen.clear_brush();
    pen.set_pen_color(kRed);
    // Widened before negating, since a damaged record can hold INT_MIN as a half size and its
    // negation does not fit in int.
    const Point tl = offset_point(x, y, -static_cast<long long>(hx), -static_cast<long long>(hy));
    const Point br = offset_point(x, y, hx, hy);
    pen.rectangle(tl.x, tl.y, br.x, br.y);
}

void CircuitRenderer::needle(int x, int y, double angle) {
    const Point end = clip_point(needle_end(x, y, angle));
    // The pivot is fixed relative to the element: a meter at (200, 100) turns its needle about
    // (199, 116). The galvanometer shares it, so its picture needs the pivot in the same place.
    const Point pivot = offset_point(x, y, -1, 16);
    PenCanvas& pen = frame_->pen;
    pen.set_pen_color(kRed);
    pen.move_to(pivot.x, pivot.y);
    pen.line_to(end.x, end.y);
}

void CircuitRenderer::draw_picture(int x, int y, long long dx, long long dy, const QImage& picture) {
    const Point at = offset_point(x, y, dx, dy);
    frame_->pen.draw_picture(at.x, at.y, picture);
}

TwoObjRecord& CircuitRenderer::record(int index) { return frame_->scene.circuit.two_obj[index]; }

void CircuitRenderer::two_obj_picture(const TwoObjRecord& t, const QImage& picture) {
    const Offset half = t.half_size[t.geometry_slot()];
    // The picture sits one unit lower than the frame's top edge: with a half size of (30, 10) at
    // (100, 100) it starts at (70, 91), while the frame starts at (70, 90).
    draw_picture(t.x, t.y, -static_cast<long long>(half.dx), 1 - static_cast<long long>(half.dy), picture);
}

void CircuitRenderer::two_obj_frame(const TwoObjRecord& t, int index) {
    const Offset half = t.half_size[t.geometry_slot()];
    frame(t.kind, index, t.x, t.y, half.dx, half.dy);
}

// --- two-terminal members ---

void CircuitRenderer::Draw_dianzu(int index) {
    const TwoObjRecord& t = record(index);
    two_obj_picture(t, slot_picture(kSlotResistor));
    if (t.show_label == 1) {
        const Offset half = t.half_size[t.geometry_slot()];
        // The label stands on white whatever was drawn before it.
        PenCanvas& pen = frame_->pen;
        pen.set_brush(kWhite);
        // The LL constants make the subtraction 64-bit, so an extreme half size cannot overflow.
        // With a half size of (30, 10) at (100, 100) the label starts at (80, 75), above the
        // picture.
        const Point at = offset_point(t.x, t.y, 10LL - half.dx, -15LL - half.dy);
        pen.text_out(at.x, at.y, QString::fromStdString(resistor_label(t)), label_font_, kBlue);
    }
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_dianyuan(int index) {
    two_obj_picture(record(index), slot_picture(kSlotPowerSupply));
    two_obj_frame(record(index), index);
}

// Serves the digital voltmeter, ammeter and ohmmeter: only the slot differs, and digital_reading
// gets the whole record to work out the text.
void CircuitRenderer::digital_meter(int index, int slot) {
    const TwoObjRecord& t = record(index);
    two_obj_picture(t, slot_picture(slot));
    two_obj_frame(t, index);
    PenCanvas& pen = frame_->pen;
    pen.set_pen_color(kBlack);
    // The black brush fills the panel and also stands behind the yellow text, which starts one
    // unit inside the panel's top left corner.
    pen.set_brush(kBlack);
    const Point tl = offset_point(t.x, t.y, -28, -5), br = offset_point(t.x, t.y, 28, 12);
    pen.rectangle(tl.x, tl.y, br.x, br.y);
    const Point text = offset_point(t.x, t.y, -27, -4);
    pen.text_out(text.x, text.y, QString::fromStdString(digital_reading(t)), readout_font_, kYellow);
}

void CircuitRenderer::Draw_dianyabiao(int index) { digital_meter(index, kSlotDigitalVoltmeter); }

void CircuitRenderer::Draw_dianliubiao(int index) { digital_meter(index, kSlotDigitalAmmeter); }

void CircuitRenderer::Draw_oumubiao(int index) { digital_meter(index, kSlotOhmmeter); }

void CircuitRenderer::Draw_diandeng(int index) {
    TwoObjRecord& t = record(index);
    // The rule comes before choose, so the brightness picture is picked from the record as the
    // rule leaves it; the choice is also kept in lamp_pictures_ under the record's index.
    lamp_rule(t, frame_->scene.resolve_pending);
    lamp_pictures_[index] = lamp_slot_.choose(t);
    two_obj_picture(t, lamp_picture_at(lamp_pictures_[index]));
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_dddzkg(int index) {
    const TwoObjRecord& t = record(index);
    // Only 1 counts as open; any other value shows the closed switch.
    two_obj_picture(t, slot_picture(t.open == 1 ? kSlotSwitchOpen : kSlotSwitchClosed));
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_baoxiansi(int index) {
    TwoObjRecord& t = record(index);
    // Has to run before open is read, so that a fuse the rule blows shows as blown in this same
    // pass.
    fuse_rule(t, frame_->scene.resolve_pending, frame_->scene.sound);
    two_obj_picture(t, slot_picture(t.open == 1 ? kSlotFuseBlown : kSlotFuse));
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_dianzusi(int index) {
    two_obj_picture(record(index), slot_picture(kSlotResistanceWire));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_bianzuxiang(int index) {
    two_obj_picture(record(index), slot_picture(kSlotResistanceBox));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_gandianchi(int index) {
    two_obj_picture(record(index), slot_picture(kSlotDryCell));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_xudianchi(int index) {
    two_obj_picture(record(index), slot_picture(kSlotStorageBattery));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_gandianchizu(int index) {
    two_obj_picture(record(index), slot_picture(kSlotDryPack));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_xudianchizu(int index) {
    two_obj_picture(record(index), slot_picture(kSlotStoragePack));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_9vdianchi(int index) {
    two_obj_picture(record(index), slot_picture(kSlotNineVolt));
    two_obj_frame(record(index), index);
}

void CircuitRenderer::Draw_lmdlj(int index) {
    const TwoObjRecord& t = record(index);
    two_obj_picture(t, slot_picture(kSlotGalvanometer));
    needle(t.x, t.y, galvanometer_angle(t));
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_xinhaodeng(int index) {
    const TwoObjRecord& t = record(index);
    two_obj_picture(t, slot_picture(kSlotSignalLamp));
    if (signal_lamp_lit(t)) {
        PenCanvas& pen = frame_->pen;
        const int color = stored_color(signal_lamp_colour(t));
        // Pen and brush share the colour, so the lit disc has no separate outline.
        pen.set_pen_color(color);
        pen.set_brush(color);
        // The corners give a circle 22 units across, centred 2 units left of the record's x.
        const Point tl = offset_point(t.x, t.y, -13, -11), br = offset_point(t.x, t.y, 9, 11);
        pen.ellipse(tl.x, tl.y, br.x, br.y);
    }
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_dianling(int index) {
    const TwoObjRecord& t = record(index);
    two_obj_picture(t, slot_picture(kSlotBell));
    // Many classrooms have the sound off: the ringing shows as well.
    if (bell_ringing(t)) ringing_marks(t);
    two_obj_frame(t, index);
}

void CircuitRenderer::Draw_erjiguan(int index) {
    TwoObjRecord& t = record(index);
    // The diode has a single picture, so this call does not affect what is drawn here; it is the
    // diode's turn for its rule in the pass, and removing it would skip that rule.
    diode_rule(t, frame_->scene.resolve_pending);
    two_obj_picture(t, slot_picture(kSlotDiode));
    two_obj_frame(t, index);
}

}  // namespace ampelora

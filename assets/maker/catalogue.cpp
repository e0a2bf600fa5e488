/*
 * Ties each picture file name to a kind, a state and a drawing function in one constant table, and
 * paints pictures from its rows. The two lookups scan that table and hand out pointers into it,
 * which stay valid for the whole run. A caller passes the row it found to render(), which takes
 * the canvas size from frame_of() and leaves the painting to the row's own function.
 */
#include "catalogue.h"

#include "kit.h"
#include "model/kinds.h"

namespace ampelora::art {

namespace {

// clang-format off
constexpr PictureFile kFiles[] = {
    {"普通电阻1.obj",        kResistor,           0, draw_resistor},
    {"滑动变阻器1.obj",      kRheostat,           0, draw_rheostat},
    {"电阻丝1.obj",          kResistanceWire,     0, draw_resistance_wire},
    {"变阻箱.obj",           kResistanceBox,      0, draw_resistance_box},
    {"干电池1.obj",          kDryCell,            0, draw_dry_cell},
    {"蓄电池.obj",           kStorageBattery,     0, draw_storage_battery},
    {"干电池组.obj",         kDryBatteryPack,     0, draw_dry_battery_pack},
    {"蓄电池组.obj",         kStorageBatteryPack, 0, draw_storage_battery_pack},
    {"9v电池.obj",           kNineVoltBattery,    0, draw_nine_volt_battery},
    {"超级电源1.obj",        kPowerSupply,        0, draw_power_supply},
    {"3_15v电压表.obj",      kVoltmeter,          0, draw_pointer_meter},
    {"06_3a电流表.obj",      kAmmeter,            1, draw_pointer_meter},
    {"灵敏电流计1.obj",      kGalvanometer,       0, draw_galvanometer},
    {"电压表00.obj",         kDigitalVoltmeter,   0, draw_digital_meter},
    {"电流表00.obj",         kDigitalAmmeter,     1, draw_digital_meter},
    {"欧姆表00.obj",         kDigitalOhmmeter,    2, draw_digital_meter},
    {"开关_1开.obj",         kSpstSwitch,         0, draw_spst_switch},
    {"开关_1合.obj",         kSpstSwitch,         1, draw_spst_switch},
    {"单刀双掷开关_开.obj",  kSpdtSwitch,         0, draw_spdt_switch},
    {"单刀双掷开关_左.obj",  kSpdtSwitch,         1, draw_spdt_switch},
    {"单刀双掷开关_右.obj",  kSpdtSwitch,         2, draw_spdt_switch},
    {"信号灯1.obj",          kSignalLamp,         0, draw_signal_lamp},
    {"电铃_1不震.obj",       kBell,               0, draw_bell},
    {"保险丝1.obj",          kFuse,               0, draw_fuse},
    {"保险丝2.obj",          kFuse,               1, draw_fuse},
    {"二极管1.obj",          kDiode,              0, draw_diode},
    {"继电器_1开.obj",       kRelay,              0, draw_relay},
    {"继电器_1合.obj",       kRelay,              1, draw_relay},
};
// clang-format on

}  // namespace

std::span<const PictureFile> picture_files() { return kFiles; }

// Null means that no row has this exact pair. The ammeter's only row has state 1, so asking for
// kAmmeter with state 0 finds nothing.
const PictureFile* find_picture(int kind, int state) {
    for (const PictureFile& f : kFiles)
        if (f.kind == kind && f.state == state) return &f;
    return nullptr;
}

// The whole name has to match, case and ".obj" included, without a folder in front.
const PictureFile* find_picture_file(const QString& name) {
    for (const PictureFile& f : kFiles)
        if (name == QString::fromUtf8(f.name)) return &f;
    return nullptr;
}

// The drawing works in frame units at every scale, since the sketch's painter carries the
// enlargement. frame_of() throws for a kind that has no frame.
QImage render(const PictureFile& file, double scale) {
    const Frame frame = frame_of(file.kind);
    Sketch s(frame.size.width(), frame.size.height(), scale);
    file.draw(s.painter(), frame, file.state);
    return s.finish();
}

}  // namespace ampelora::art

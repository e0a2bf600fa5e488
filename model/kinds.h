#pragma once
// The 24 element kinds: menu grouping, default names, geometry, the values a
// placement writes, the Properties dialog and the short-circuit warning. One
// table drives placement, the component menu, the box and the dialogs: the
// list itself, a row a kind in menu order, is kKinds in model/kinds.cpp.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace ampelora {

enum ElementKind : int {
    kResistor = 1,
    kPowerSupply = 2,
    kDigitalVoltmeter = 4,
    kDigitalAmmeter = 5,
    kLamp = 6,
    kSpstSwitch = 7,
    kFuse = 8,
    kRheostat = 12,
    kResistanceWire = 13,
    kResistanceBox = 14,
    kDryCell = 21,
    kStorageBattery = 22,
    kDryBatteryPack = 23,
    kStorageBatteryPack = 24,
    kNineVoltBattery = 25,
    kVoltmeter = 41,
    kAmmeter = 51,
    kGalvanometer = 52,
    kDigitalOhmmeter = 53,
    kSignalLamp = 61,
    kBell = 62,
    kSpdtSwitch = 71,
    kRelay = 81,
    kDiode = 82,
};

enum class TableId { TwoObj, Hdbzq, Vbiao, Abiao, Ddszkg, Dcjdq };

// The parameter dialog the Properties command opens; the dialogs layer maps
// each to its window.
enum class DialogId { None, Simple, Lamp, Rheostat, Wire, Box };

// Values a placement writes into a two-terminal record; unnamed fields stay 0.
struct TwoObjDefaults {
    Offset term1;
    Offset term2;
    Offset half_size;
    int open = 0;
    double r = 0;
    double emf = 0;
    double param1 = 0;
    double param2 = 0;
    double param3 = 0;
    double param4 = 0;
};

struct KindInfo {
    ElementKind code;
    std::string_view group;          // submenu of "元件(&O)" and page of the box
    std::string_view menu_name;      // object name of its menu item
    std::string_view caption;        // menu caption
    TableId table;
    std::string_view default_name;   // UTF-8
    std::string_view refusal;        // message when its table is full (UTF-8)
    DialogId dialog;
    std::string_view short_circuit;  // sources: the warning when shorted, else empty
    TwoObjDefaults two_obj;          // two-terminal kinds only
};

// Menu order of the kinds.
std::span<const KindInfo> all_kinds();
// The groups in the order of their first kind.
std::vector<std::string_view> kind_groups();
const KindInfo* find_kind(int code);
// A kind the two-terminal table holds; any other kind code in that table
// (only a hand-edited file has one) is inert: not drawn, hit or wired.
bool is_two_terminal_kind(int code);
// A kind of the sources' group: a cell, a battery or the supply.
bool is_source_kind(int code);
// The kind opens a parameter dialog from Properties.
bool has_dialog(int code);

}  // namespace ampelora

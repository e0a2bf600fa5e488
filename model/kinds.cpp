/*
 * Holds the fixed table of element kinds and answers questions about a kind code by searching it.
 * find_kind is the base of the yes-or-no tests: each looks up the row and reads one column, and a
 * code without a row gives false. Row order matters, because all_kinds hands it out as it stands
 * and kind_groups takes the group order from it. The table is constant, so pointers and views into
 * it stay good for the whole run.
 */
#include "model/kinds.h"

#include <algorithm>

namespace ampelora {

namespace {

// Groups are compared by their text, so a row whose group is spelt differently would open a group
// of its own.
constexpr std::string_view kSources = "电源";
constexpr std::string_view kResistors = "电阻";
constexpr std::string_view kMeters = "仪表";
constexpr std::string_view kSwitches = "开关";
constexpr std::string_view kOutputs = "输出";
constexpr std::string_view kOthers = "其他";

using T = TableId;
using D = DialogId;

// clang-format off
constexpr KindInfo kKinds[] = {
    {kDryCell, kSources, "N15V1", "1.5 V 干电池", T::TwoObj, "干电池", "实验室中的干电池已经用完了。",
     D::Simple, "您使干电池短路了！",
     {{-43, -1}, {43, -1}, {47, 14}, 0, 0, 1.5}},
    {kDryBatteryPack, kSources, "N40", "干电池组", T::TwoObj, "干电池组", "实验室中的干电池组已经用完了。",
     D::Simple, "您使干电池组短路了！",
     {{-48, 0}, {48, 0}, {52, 18}, 0, 0, 6.0, 0, 4.0, 0}},
    {kStorageBattery, kSources, "N41", "蓄电池", T::TwoObj, "蓄电池", "实验室中的蓄电池已经用完了。",
     D::Simple, "您使蓄电池短路了！",
     {{-12, -33}, {12, -33}, {32, 41}, 0, 0, 2.0}},
    {kStorageBatteryPack, kSources, "N42", "蓄电池组", T::TwoObj, "蓄电池组", "实验室中的蓄电池组已经用完了。",
     D::Simple, "您使蓄电池组短路了！",
     {{-23, -29}, {19, -41}, {43, 49}, 0, 0, 6.0, 0, 3.0, 0}},
    {kNineVoltBattery, kSources, "N9V1", "9 V 电池", T::TwoObj, "九伏电池", "实验室中的九伏电池已经用完了。",
     D::Simple, "您使9V电池短路了！",
     {{-8, -34}, {8, -34}, {20, 40}, 0, 0, 9.0}},
    {kPowerSupply, kSources, "N43", "超级电源", T::TwoObj, "电源", "实验室中的电源已经用完了。",
     D::Simple, "您使电源短路了！",
     {{-25, -19}, {23, -19}, {41, 21}, 0, 0, 1.0}},
    {kResistor, kResistors, "N44", "普通电阻", T::TwoObj, "电阻", "实验室中的电阻已经用完了。",
     D::Simple, "",
     {{-37, -2}, {35, -2}, {42, 11}, 0, 1.0}},
    {kRheostat, kResistors, "N45", "滑动变阻器", T::Hdbzq, "电阻1", "实验室中的滑动变阻器已经用完了。",
     D::Rheostat, "", {}},
    {kResistanceWire, kResistors, "N46", "电阻丝", T::TwoObj, "电阻丝", "实验室中的电阻丝已经用完了。",
     D::Wire, "",
     {{-37, 0}, {37, 0}, {40, 12}, 0, 1.0, 0, 0, 1e-6, 1.0, 1e-6}},
    {kResistanceBox, kResistors, "N47", "变阻箱", T::TwoObj, "变阻箱", "实验室中的变阻箱已经用完了。",
     D::Box, "",
     {{-56, -18}, {-56, 16}, {61, 38}, 0, 999999.0}},
    {kAmmeter, kMeters, "N48", "普通安培表", T::Abiao, "R1", "实验室中的电流表已经用完了。",
     D::None, "", {}},
    {kVoltmeter, kMeters, "N49", "普通伏特表", T::Vbiao, "R1", "实验室中的电压表已经用完了。",
     D::None, "", {}},
    {kGalvanometer, kMeters, "N50", "灵敏电流计", T::TwoObj, "灵敏电流计", "实验室中的灵敏电流计已经用完了。",
     D::Simple, "",
     {{-37, 50}, {33, 50}, {60, 54}, 0, 1e-50, 0, 0, 1.0}},
    {kDigitalAmmeter, kMeters, "N51", "数字安培表", T::TwoObj, "数字电流表", "实验室中的数字电流表已经用完了。",
     D::None, "",
     {{-17, 29}, {17, 29}, {36, 35}, 0, 1e-50}},
    {kDigitalVoltmeter, kMeters, "N52", "数字伏特表", T::TwoObj, "数字电压表", "实验室中的数字电压表已经用完了。",
     D::None, "",
     {{-17, 29}, {17, 29}, {36, 35}, 0, 1e50}},
    {kDigitalOhmmeter, kMeters, "N53", "数字欧姆表", T::TwoObj, "数字欧姆表", "实验室中的数字欧姆表已经用完了。",
     D::None, "",
     {{-17, 29}, {17, 29}, {36, 35}, 0, 10.0, 1.0}},
    {kSpstSwitch, kSwitches, "N54", "单刀单掷开关", T::TwoObj, "单刀单掷开关", "实验室中的单刀单掷开关已经用完了。",
     D::None, "",
     {{-36, 15}, {33, 15}, {47, 28}, 1, 1e-80}},
    {kSpdtSwitch, kSwitches, "N55", "单刀双掷开关", T::Ddszkg, "单刀双掷开关", "实验室中的单刀双掷开关已经用完了。",
     D::None, "", {}},
    {kLamp, kOutputs, "N56", "小灯泡", T::TwoObj, "电灯1", "实验室中的电灯已经用完了。",
     D::Lamp, "",
     {{-11, 8}, {1, 19}, {14, 23}, 0, 10.0, 0, 1.5, 10.0, 8.0}},
    {kSignalLamp, kOutputs, "N57", "信号灯", T::TwoObj, "信号灯", "实验室中的信号灯已经用完了。",
     D::Simple, "",
     {{-24, 0}, {21, 0}, {31, 13}, 0, 1.0, 0, 0, 0.1, 65280}},
    {kBell, kOutputs, "N58", "电铃", T::TwoObj, "电铃", "实验室中的电铃已经用完了。",
     D::Simple, "",
     {{-18, -29}, {16, -29}, {26, 34}, 0, 20.0, 0, 0, 0.5}},
    {kFuse, kOthers, "N59", "保险丝", T::TwoObj, "保险丝", "实验室中的保险丝已经用完了。",
     D::Simple, "",
     {{-30, -1}, {29, -1}, {34, 7}, 0, 1e-80, 0, 1.0}},
    {kDiode, kOthers, "N60", "普通二极管", T::TwoObj, "二极管", "实验室中的二极管已经用完了。",
     D::None, "",
     {{-26, -1}, {28, -1}, {33, 8}, 1, 0}},
    {kRelay, kOthers, "N61", "电磁继电器", T::Dcjdq, "电磁继电器", "实验室中的电磁继电器已经用完了。",
     D::Simple, "", {}},
};
// clang-format on

}  // namespace

// The rows themselves, not a copy. The inner braces follow TwoObjDefaults in order: the dry
// battery pack's 0, 0, 6.0, 0, 4.0, 0 are open 0, r 0, emf 6, param1 0, four cells and no cell
// resistance. Rows for the other tables leave them empty, since placement writes those start
// values itself.
std::span<const KindInfo> all_kinds() { return kKinds; }

std::vector<std::string_view> kind_groups() {
    std::vector<std::string_view> groups;
    // A group is added when its name first turns up, so the 24 rows give six groups, and moving a
    // row can change their order.
    for (const KindInfo& k : kKinds)
        if (std::find(groups.begin(), groups.end(), k.group) == groups.end()) groups.push_back(k.group);
    return groups;
}

// Codes have gaps (8 is followed by 12) and are not row numbers, hence the search by value.
// Callers must allow for null, as a code read from a file may have no row.
const KindInfo* find_kind(int code) {
    for (const KindInfo& k : kKinds)
        if (k.code == code) return &k;
    return nullptr;
}

// Decided by group, not by emf: the digital ohmmeter is placed with an emf of 1.0 and is still no
// source.
bool is_source_kind(int code) {
    const KindInfo* k = find_kind(code);
    return k && k->group == kSources;
}

bool has_dialog(int code) {
    const KindInfo* k = find_kind(code);
    return k && k->dialog != DialogId::None;
}

// Goes by the table that holds the record: true for kDigitalAmmeter, false for kAmmeter, which has
// a table of its own.
bool is_two_terminal_kind(int code) {
    const KindInfo* k = find_kind(code);
    return k && k->table == TableId::TwoObj;
}

}  // namespace ampelora

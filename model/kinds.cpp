#include "model/kinds.h"

namespace ampelora {

namespace {

constexpr std::string_view kSources = "电源";
constexpr std::string_view kResistors = "电阻";
constexpr std::string_view kMeters = "仪表";
constexpr std::string_view kSwitches = "开关";
constexpr std::string_view kOutputs = "输出";
constexpr std::string_view kOthers = "其他";

using T = TableId;

// clang-format off
constexpr KindInfo kKinds[] = {
    {21, kSources, "1.5 V 干电池", T::TwoObj, "干电池", 2, "实验室中的干电池已经用完了。",
     {{-43, -1}, {43, -1}, {47, 14}, 0, 0, 1.5}},
    {23, kSources, "干电池组", T::TwoObj, "干电池组", 2, "实验室中的干电池组已经用完了。",
     {{-48, 0}, {48, 0}, {52, 18}, 0, 0, 6.0, 0, 4.0, 0}},
    {22, kSources, "蓄电池", T::TwoObj, "蓄电池", 2, "实验室中的蓄电池已经用完了。",
     {{-12, -33}, {12, -33}, {32, 41}, 0, 0, 2.0}},
    {24, kSources, "蓄电池组", T::TwoObj, "蓄电池组", 2, "实验室中的蓄电池组已经用完了。",
     {{-23, -29}, {19, -41}, {43, 49}, 0, 0, 6.0, 0, 3.0, 0}},
    {25, kSources, "9 V 电池", T::TwoObj, "九伏电池", 2, "实验室中的九伏电池已经用完了。",
     {{-8, -34}, {8, -34}, {20, 40}, 0, 0, 9.0}},
    {2, kSources, "超级电源", T::TwoObj, "电源", 2, "实验室中的电源已经用完了。",
     {{-25, -19}, {23, -19}, {41, 21}, 0, 0, 1.0}},
    {1, kResistors, "普通电阻", T::TwoObj, "电阻", 2, "实验室中的电阻已经用完了。",
     {{-37, -2}, {35, -2}, {42, 11}, 0, 1.0}},
    {12, kResistors, "滑动变阻器", T::Hdbzq, "电阻1", 4, "实验室中的滑动变阻器已经用完了。", {}},
    {13, kResistors, "电阻丝", T::TwoObj, "电阻丝", 2, "实验室中的电阻丝已经用完了。",
     {{-37, 0}, {37, 0}, {40, 12}, 0, 1.0, 0, 0, 1e-6, 1.0, 1e-6}},
    {14, kResistors, "变阻箱", T::TwoObj, "变阻箱", 2, "实验室中的变阻箱已经用完了。",
     {{-56, -18}, {-56, 16}, {61, 38}, 0, 999999.0}},
    {51, kMeters, "普通安培表", T::Abiao, "R1", 3, "实验室中的电流表已经用完了。", {}},
    {41, kMeters, "普通伏特表", T::Vbiao, "R1", 3, "实验室中的电压表已经用完了。", {}},
    {52, kMeters, "灵敏电流计", T::TwoObj, "灵敏电流计", 2, "实验室中的灵敏电流计已经用完了。",
     {{-37, 50}, {33, 50}, {60, 54}, 0, 1e-50, 0, 0, 1.0}},
    {5, kMeters, "数字安培表", T::TwoObj, "数字电流表", 2, "实验室中的数字电流表已经用完了。",
     {{-17, 29}, {17, 29}, {36, 35}, 0, 1e-50}},
    {4, kMeters, "数字伏特表", T::TwoObj, "数字电压表", 2, "实验室中的数字电压表已经用完了。",
     {{-17, 29}, {17, 29}, {36, 35}, 0, 1e50}},
    {53, kMeters, "数字欧姆表", T::TwoObj, "数字欧姆表", 2, "实验室中的数字欧姆表已经用完了。",
     {{-17, 29}, {17, 29}, {36, 35}, 0, 10.0, 1.0}},
    {7, kSwitches, "单刀单掷开关", T::TwoObj, "单刀单掷开关", 2, "实验室中的单刀单掷开关已经用完了。",
     {{-36, 15}, {33, 15}, {47, 28}, 1, 1e-80}},
    {71, kSwitches, "单刀双掷开关", T::Ddszkg, "单刀双掷开关", 3, "实验室中的单刀双掷开关已经用完了。", {}},
    {6, kOutputs, "小灯泡", T::TwoObj, "电灯1", 2, "实验室中的电灯已经用完了。",
     {{-11, 8}, {1, 19}, {14, 23}, 0, 10.0, 0, 1.5, 10.0, 8.0}},
    {61, kOutputs, "信号灯", T::TwoObj, "信号灯", 2, "实验室中的信号灯已经用完了。",
     {{-24, 0}, {21, 0}, {31, 13}, 0, 1.0, 0, 0, 0.1, 65280}},
    {62, kOutputs, "电铃", T::TwoObj, "电铃", 2, "实验室中的电铃已经用完了。",
     {{-18, -29}, {16, -29}, {26, 34}, 0, 20.0, 0, 0, 0.5}},
    {8, kOthers, "保险丝", T::TwoObj, "保险丝", 2, "实验室中的保险丝已经用完了。",
     {{-30, -1}, {29, -1}, {34, 7}, 0, 1e-80, 0, 1.0}},
    {82, kOthers, "普通二极管", T::TwoObj, "二极管", 2, "实验室中的二极管已经用完了。",
     {{-26, -1}, {28, -1}, {33, 8}, 1, 0}},
    {81, kOthers, "电磁继电器", T::Dcjdq, "电磁继电器", 4, "实验室中的电磁继电器已经用完了。", {}},
};
// clang-format on

}  // namespace

std::span<const KindInfo> all_kinds() { return kKinds; }

const KindInfo* find_kind(int code) {
    for (const KindInfo& k : kKinds)
        if (k.code == code) return &k;
    return nullptr;
}

bool is_two_terminal_kind(int code) {
    const KindInfo* k = find_kind(code);
    return k && k->table == TableId::TwoObj;
}

}  // namespace ampelora

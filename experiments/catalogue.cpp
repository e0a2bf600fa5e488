/*
 * Holds the table of experiments and turns an entry into a file name or a finished circuit. The
 * entry's function pointer does the building, so adding an experiment means one new row with its
 * number, name and function.
 */
#include "catalogue.h"

#include <cstdio>

#include "lessons.h"

namespace ampelora {

namespace {

using namespace lessons;

constexpr Experiment kExperiments[] = {
    {1, "简单电路", simple_circuit},
    {2, "串联电路", series_circuit},
    {3, "并联电路", parallel_circuit},
    {4, "串联电路的电流", series_current},
    {5, "串联电路的电压", series_voltage},
    {6, "并联电路的电流", parallel_current},
    {7, "欧姆定律", ohms_law},
    {8, "伏安法测电阻", voltammeter_method},
    {9, "测电源电动势和内阻", emf_and_internal_resistance},
    {10, "滑动变阻器的限流接法与分压接法", rheostat_connections},
    {11, "惠斯通电桥", wheatstone_bridge},
    {12, "影响电阻大小的因素", resistance_factors},
    {13, "变阻箱与数字欧姆表", resistance_box_and_ohmmeter},
    {14, "保险丝的作用", fuse},
    {15, "短路的危害", short_circuit},
    {16, "二极管的单向导电性", diode},
    {17, "电磁继电器", relay},
    {18, "电铃与信号灯", bell_and_signal_lamp},
    {19, "楼梯灯的两地控制", two_way_light},
    {20, "电表量程的选择", meter_ranges},
};

}  // namespace

std::span<const Experiment> all_experiments() { return kExperiments; }

std::string experiment_file_name(const Experiment& e) {
    // Room for six digits, the space and the terminating null; 7 becomes "07 ".
    char number[8];
    std::snprintf(number, sizeof number, "%02d ", e.number);
    return number + std::string(e.name) + ".ele";
}

std::unique_ptr<Circuit> build_experiment(const Experiment& e) {
    auto c = std::make_unique<Circuit>();
    // The Assembly only refers to the circuit, so it may end here while the circuit goes on to the
    // caller.
    Assembly assembly(*c);
    e.build(assembly);
    return c;
}

}  // namespace ampelora

// Writes the bundled example experiments into the folder given on the
// command line, built with the same placement and wiring functions as the
// editor, so ids, defaults and geometry are always the editor's.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "model/wiring.h"

namespace ampelora {
namespace {

struct Builder {
    Circuit& c;

    TwoObjRecord& two(int kind, int x, int y) {
        const PlacementResult p = place_element(c, kind, x, y);
        return c.two_obj[p.index];
    }
    MeterRecord& meter(int kind, int x, int y) {
        const PlacementResult p = place_element(c, kind, x, y);
        return kind == kVoltmeter ? c.vbiao[p.index] : c.abiao[p.index];
    }
    void wire(int a, int b, std::initializer_list<Point> bends = {}) {
        add_wire(c, a, b, std::span<const Point>(bends.begin(), bends.size()));
    }
};

// A dry cell, a closed switch and a small bulb rated 1.5 V 0.3 W.
void cell_and_lamp(Circuit& c) {
    Builder b{c};
    TwoObjRecord& cell = b.two(kDryCell, 200, 300);
    TwoObjRecord& sw = b.two(kSpstSwitch, 420, 180);
    sw.open = 0;
    TwoObjRecord& lamp = b.two(kLamp, 620, 300);
    lamp.r = 7.5;
    lamp.param1 = 0.5;
    lamp.param2 = 0.3;
    b.wire(cell.term2_id, sw.term1_id, {{243, 195}});
    b.wire(sw.term2_id, lamp.term1_id, {{609, 195}});
    b.wire(lamp.term2_id, cell.term1_id, {{621, 420}, {157, 420}});
}

// Two resistors dividing 6 V, the ammeter on its 0.6 A range in series and
// the voltmeter on its 15 V range across the larger resistor.
void voltage_divider(Circuit& c) {
    Builder b{c};
    TwoObjRecord& pack = b.two(kDryBatteryPack, 200, 120);
    TwoObjRecord& r1 = b.two(kResistor, 450, 120);
    r1.r = 10;
    r1.show_label = 1;
    TwoObjRecord& r2 = b.two(kResistor, 450, 320);
    r2.r = 20;
    r2.show_label = 1;
    MeterRecord& am = b.meter(kAmmeter, 200, 300);
    MeterRecord& vm = b.meter(kVoltmeter, 700, 320);
    b.wire(pack.term2_id, r1.term1_id);
    b.wire(r1.term2_id, r2.term2_id, {{560, 120}, {560, 318}});
    b.wire(r2.term1_id, am.end_id, {{340, 318}, {340, 380}, {206, 380}});
    b.wire(am.neg_id, pack.term1_id, {{163, 380}, {120, 380}, {120, 120}});
    b.wire(vm.neg_id, r2.term1_id, {{663, 420}, {380, 420}, {380, 318}});
    b.wire(vm.end_id, r1.term2_id, {{733, 440}, {800, 440}, {800, 118}});
}

// A 1 A fuse in a 6 V circuit of 2 ohm: it blows, and the ammeter then reads 0.
void fuse_blows(Circuit& c) {
    Builder b{c};
    TwoObjRecord& pack = b.two(kDryBatteryPack, 200, 150);
    TwoObjRecord& fuse = b.two(kFuse, 450, 150);
    TwoObjRecord& r = b.two(kResistor, 450, 350);
    r.r = 2;
    r.show_label = 1;
    TwoObjRecord& am = b.two(kDigitalAmmeter, 200, 330);
    b.wire(pack.term2_id, fuse.term1_id);
    b.wire(fuse.term2_id, r.term2_id, {{560, 149}, {560, 348}});
    b.wire(r.term1_id, am.term2_id, {{300, 348}, {300, 400}, {217, 400}});
    b.wire(am.term1_id, pack.term1_id, {{183, 400}, {120, 400}, {120, 150}});
}

struct Example {
    const char* file;
    void (*build)(Circuit&);
};

constexpr Example kExamples[] = {
    {"电池和小灯泡.ele", cell_and_lamp},
    {"分压电路.ele", voltage_divider},
    {"保险丝熔断.ele", fuse_blows},
};

}  // namespace
}  // namespace ampelora

int main(int argc, char** argv) {
    using namespace ampelora;
    if (argc != 2) {
        std::fputs("usage: make_examples FOLDER\n", stderr);
        return 2;
    }
    for (const Example& e : kExamples) {
        auto c = std::make_unique<Circuit>();
        e.build(*c);
        const std::string path = std::string(argv[1]) + "/" + e.file;
        if (const auto error = save_experiment(*c, path)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error->c_str());
            return 1;
        }
    }
    return 0;
}

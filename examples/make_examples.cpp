// Writes the bundled example experiments into the folder given on the
// command line, built with the same placement and wiring functions as the
// editor, so ids, defaults and geometry are always the editor's.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/parameters.h"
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
    lamp_max_current(lamp) = 0.5;
    lamp_rated_power(lamp) = 0.3;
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

// Every kind of apparatus in every state it shows once the circuit has
// settled: the switch open and closed, the SPDT switch in its three
// positions, lamps at several brightness levels and one burnt out, a blown
// fuse, one relay pulled in and one released, deflected meters and lit
// signal lamps.
void every_apparatus(Circuit& c) {
    Builder b{c};
    const auto index = [&](int kind, int x, int y) { return place_element(c, kind, x, y).index; };

    // 9 V, a closed switch, a lamp at level 6 and the ammeter on its 3 A range.
    TwoObjRecord& nine = b.two(kNineVoltBattery, 60, 160);
    TwoObjRecord& closed = b.two(kSpstSwitch, 170, 60);
    closed.open = 0;
    TwoObjRecord& lamp6 = b.two(kLamp, 260, 67);
    MeterRecord& am = b.meter(kAmmeter, 180, 190);
    b.wire(nine.term2_id, closed.term1_id, {{68, 75}});
    b.wire(closed.term2_id, lamp6.term1_id);
    b.wire(lamp6.term2_id, am.tap_id, {{261, 100}, {285, 100}, {285, 262}, {213, 262}});
    b.wire(am.neg_id, nine.term1_id, {{143, 262}, {20, 262}, {20, 110}, {52, 110}});

    // 10 V through an intact 2 A fuse into the brightest lamp; the
    // voltmeter on its 15 V range across the supply.
    TwoObjRecord& supply = b.two(kPowerSupply, 370, 200);
    supply.emf = 10;
    TwoObjRecord& fuse_ok = b.two(kFuse, 450, 60);
    fuse_max_current(fuse_ok) = 2;
    TwoObjRecord& lamp10 = b.two(kLamp, 560, 67);
    lamp_brightness_index(lamp10) = 10;
    MeterRecord& vm = b.meter(kVoltmeter, 490, 175);
    b.wire(supply.term2_id, fuse_ok.term1_id, {{393, 59}});
    b.wire(fuse_ok.term2_id, lamp10.term1_id, {{520, 59}, {520, 75}});
    b.wire(lamp10.term2_id, supply.term1_id, {{561, 100}, {595, 100}, {595, 250}, {325, 250}, {325, 165}, {345, 165}});
    b.wire(vm.end_id, supply.term2_id, {{523, 238}, {415, 238}, {415, 165}, {393, 165}});
    b.wire(vm.neg_id, supply.term1_id, {{453, 250}, {325, 250}, {325, 165}, {345, 165}});

    // 6 V into 2 ohm through a 1 A fuse: it blows.
    TwoObjRecord& pack = b.two(kDryBatteryPack, 700, 200);
    TwoObjRecord& fuse_blown = b.two(kFuse, 700, 60);
    TwoObjRecord& r = b.two(kResistor, 830, 130);
    r.r = 2;
    r.show_label = 1;
    b.wire(pack.term2_id, r.term1_id, {{770, 200}, {770, 128}});
    b.wire(r.term2_id, fuse_blown.term2_id, {{890, 128}, {890, 40}, {729, 40}});
    b.wire(fuse_blown.term1_id, pack.term1_id, {{630, 59}, {630, 200}});

    // A storage battery pack, the rheostat at half of 2 ohm, a faint lamp
    // and the digital ammeter.
    TwoObjRecord& storage_pack = b.two(kStorageBatteryPack, 980, 160);
    const int rh = index(kRheostat, 1110, 60);
    c.hdbzq[rh].r_total = 2;
    TwoObjRecord& lamp2 = b.two(kLamp, 1150, 170);
    TwoObjRecord& dam = b.two(kDigitalAmmeter, 1070, 230);
    b.wire(storage_pack.term2_id, c.hdbzq[rh].seg[2].end_a_id, {{999, 66}});
    b.wire(c.hdbzq[rh].seg[1].end_b_id, lamp2.term1_id, {{1190, 45}, {1190, 140}, {1125, 140}, {1125, 178}});
    b.wire(lamp2.term2_id, dam.term2_id, {{1151, 280}, {1087, 280}});
    b.wire(dam.term1_id, storage_pack.term1_id, {{1053, 280}, {925, 280}, {925, 100}, {957, 100}});

    // 2 V across a lamp that takes at most 0.1 A: it burns out.
    TwoObjRecord& storage = b.two(kStorageBattery, 60, 420);
    TwoObjRecord& burnt = b.two(kLamp, 170, 390);
    lamp_max_current(burnt) = 0.1;
    b.wire(storage.term2_id, burnt.term1_id, {{72, 360}, {140, 360}, {140, 398}});
    b.wire(burnt.term2_id, storage.term1_id, {{171, 475}, {15, 475}, {15, 350}, {48, 350}});

    // An open switch keeps its lamp dark; the digital voltmeter reads the pack.
    TwoObjRecord& pack2 = b.two(kDryBatteryPack, 380, 480);
    TwoObjRecord& open = b.two(kSpstSwitch, 400, 330);
    TwoObjRecord& dark = b.two(kLamp, 540, 337);
    TwoObjRecord& dvm = b.two(kDigitalVoltmeter, 380, 410);
    b.wire(pack2.term2_id, open.term1_id, {{428, 520}, {315, 520}, {315, 345}});
    b.wire(open.term2_id, dark.term1_id);
    b.wire(dark.term2_id, pack2.term1_id, {{541, 372}, {590, 372}, {590, 535}, {332, 535}});
    b.wire(dvm.term2_id, pack2.term2_id, {{428, 439}});
    b.wire(dvm.term1_id, pack2.term1_id, {{332, 439}});

    // A dry cell pulls the relay in; its contact lights a red signal lamp.
    TwoObjRecord& cell = b.two(kDryCell, 680, 480);
    const int relay = index(kRelay, 700, 380);
    TwoObjRecord& storage2 = b.two(kStorageBattery, 850, 420);
    TwoObjRecord& red = b.two(kSignalLamp, 800, 320);
    signal_lamp_colour(red) = 0x0000FF;
    const DcjdqRecord& rl = c.dcjdq[relay];
    b.wire(cell.term2_id, rl.coil2_id, {{723, 430}, {690, 430}});
    b.wire(rl.coil1_id, cell.term1_id, {{664, 430}, {637, 430}});
    b.wire(storage2.term2_id, red.term2_id, {{862, 320}});
    b.wire(red.term1_id, rl.contact1_id, {{760, 320}, {760, 378}});
    b.wire(rl.contact2_id, storage2.term1_id, {{790, 392}, {790, 365}, {838, 365}});

    // A conducting diode, the resistance wire and the galvanometer.
    TwoObjRecord& cell2 = b.two(kDryCell, 1000, 500);
    TwoObjRecord& diode = b.two(kDiode, 990, 330);
    TwoObjRecord& wire = b.two(kResistanceWire, 1130, 329);
    TwoObjRecord& galvanometer = b.two(kGalvanometer, 994, 420);
    b.wire(galvanometer.term1_id, cell2.term1_id);
    b.wire(cell2.term2_id, diode.term1_id, {{1043, 525}, {925, 525}, {925, 329}});
    b.wire(diode.term2_id, wire.term1_id);
    b.wire(wire.term2_id, galvanometer.term2_id, {{1185, 329}, {1185, 480}, {1027, 480}});

    // The digital ohmmeter across the resistance box.
    TwoObjRecord& ohm = b.two(kDigitalOhmmeter, 90, 640);
    TwoObjRecord& box = b.two(kResistanceBox, 220, 700);
    box.r = 470;
    b.wire(ohm.term2_id, box.term1_id, {{130, 669}, {130, 682}});
    b.wire(ohm.term1_id, box.term2_id, {{73, 716}});

    // 12 V: one SPDT switch to the left lights a green signal lamp, one to
    // the right rings the bell.
    TwoObjRecord& supply2 = b.two(kPowerSupply, 380, 760);
    supply2.emf = 12;
    const int left = index(kSpdtSwitch, 420, 620);
    c.ddszkg[left].position = 1;
    const int right = index(kSpdtSwitch, 580, 620);
    c.ddszkg[right].position = 2;
    TwoObjRecord& green = b.two(kSignalLamp, 320, 700);
    TwoObjRecord& bell = b.two(kBell, 690, 610);
    const DdszkgRecord& sl = c.ddszkg[left];
    const DdszkgRecord& sr = c.ddszkg[right];
    b.wire(supply2.term2_id, sl.pole_id, {{403, 700}, {420, 700}});
    b.wire(sl.pole_id, sr.pole_id, {{420, 680}, {580, 680}});
    b.wire(sl.throw1_id, green.term2_id, {{360, 629}, {360, 700}});
    b.wire(green.term1_id, supply2.term1_id, {{296, 728}, {355, 728}});
    b.wire(sr.throw2_id, bell.term1_id, {{645, 629}, {645, 581}});
    b.wire(bell.term2_id, supply2.term1_id, {{730, 581}, {730, 790}, {315, 790}, {315, 728}, {355, 728}});

    // Left alone: the SPDT switch touching neither throw, a released relay.
    index(kSpdtSwitch, 840, 610);
    index(kRelay, 990, 610);
}

struct Example {
    const char* file;
    void (*build)(Circuit&);
};

constexpr Example kExamples[] = {
    {"电池和小灯泡.ele", cell_and_lamp},
    {"分压电路.ele", voltage_divider},
    {"保险丝熔断.ele", fuse_blows},
    {"全部器材.ele", every_apparatus},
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

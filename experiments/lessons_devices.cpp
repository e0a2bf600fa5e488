// Protection and devices: fuse, short circuit, diode, relay, bell and
// signal lamp, the two-way stair light and choosing a meter's range.
#include "lessons.h"
#include "model/kinds.h"
#include "model/parameters.h"

namespace ampelora::lessons {

void fuse(Assembly& b) {
    // Two 0.25 A lamps in parallel behind a 0.4 A fuse: one lamp is safe,
    // the second one blows it.
    const TwoTerminal pack = b.dry_cells(500, 560, 2, 0, "电池组");
    const TwoTerminal fu = b.on_line(kFuse, 640, 560, "FU");
    fuse_max_current(*fu.rec) = 0.4;
    const TwoTerminal s = b.switch_open(280, 560, "S");
    const TwoTerminal l1 = b.lamp(220, 192, 3, 0.75, 0.5, "L1");
    const TwoTerminal l2 = b.lamp(220, 372, 3, 0.75, 0.5, "L2");
    const TwoTerminal s2 = b.switch_open(450, 380, "S2");
    b.wire(pack.t2, fu.t1);
    b.route(fu.t2).x(720).y(450).x(s2.t2.at.x).to(s2.t2);
    b.route(s2.t2).x(560).y(250).x(l1.t2.at.x).to(l1.t2);
    b.route(s2.t1).y(430).x(l2.t2.at.x).to(l2.t2);
    b.route(l1.t1).x(150).y(l2.t1.at.y).to(l2.t1);
    b.route(l2.t1).y(560).to(s.t1);
    b.wire(s.t2, pack.t1);
}

void short_circuit(Assembly& b) {
    const TwoTerminal cell = b.on_line(kDryCell, 400, 500, "电池");
    const TwoTerminal s = b.switch_open(600, 500, "S");
    const TwoTerminal lamp = b.lamp(400, 192, 1.5, 0.375, 0.5, "L");
    const TwoTerminal s2 = b.switch_open(480, 600, "S2");
    b.wire(cell.t2, s.t1);
    b.route(s.t2).x(700).y(260).x(lamp.t2.at.x).to(lamp.t2);
    b.route(lamp.t1).y(300).x(200).y(500).to(cell.t1);
    // S2 joins the two poles of the cell directly.
    b.route(lamp.t1).x(150).y(600).to(s2.t1);
    b.route(s.t1).y(600).to(s2.t2);
}

void diode(Assembly& b) {
    // Forward: the anode (terminal 1) faces the cell's "+".
    const TwoTerminal cell1 = b.on_line(kDryCell, 250, 500, "电池1");
    const TwoTerminal d1 = b.on_line(kDiode, 420, 500, "D1");
    const TwoTerminal s1 = b.switch_open(200, 200, "S1");
    const TwoTerminal l1 = b.lamp(350, 192, 1.5, 0.375, 0.5, "L1");
    b.wire(cell1.t2, d1.t1);
    b.route(d1.t2).x(520).y(260).x(l1.t2.at.x).to(l1.t2);
    b.wire(s1.t2, l1.t1);
    b.route(s1.t1).x(120).y(500).to(cell1.t1);

    // Reversed: the diode in the upper wire, where the current would enter
    // at the cathode.
    const TwoTerminal cell2 = b.on_line(kDryCell, 850, 500, "电池2");
    const TwoTerminal s2 = b.switch_open(720, 200, "S2");
    const TwoTerminal d2 = b.on_line(kDiode, 860, 200, "D2");
    const TwoTerminal l2 = b.lamp(1000, 192, 1.5, 0.375, 0.5, "L2");
    b.route(cell2.t2).x(l2.t2.at.x).to(l2.t2);
    b.wire(d2.t2, l2.t1);
    b.wire(s2.t2, d2.t1);
    b.route(s2.t1).x(620).y(500).to(cell2.t1);
}

void relay(Assembly& b) {
    // Control circuit: one dry cell, the switch and the coil.
    const Relay k = b.relay(600, 300, 10, 0.1, "K");
    const TwoTerminal cell = b.on_line(kDryCell, 450, 500, "电池");
    const TwoTerminal s = b.switch_open(350, 400, "S");
    b.route(k.coil2).y(500).to(cell.t2);
    b.route(k.coil1).y(400).to(s.t2);
    b.route(s.t1).x(250).y(500).to(cell.t1);

    // Working circuit: a 12 V supply and a 12 V lamp through the contacts.
    const TwoTerminal supply = b.on_line(kPowerSupply, 900, 500, "电源");
    supply.rec->emf = 12;
    const TwoTerminal lamp = b.lamp(760, 192, 12, 6, 1, "L");
    b.route(k.contact1).x(lamp.t2.at.x).to(lamp.t2);
    b.route(lamp.t1).x(700).y(150).x(supply.t2.at.x).to(supply.t2);
    b.route(k.contact2).x(supply.t1.at.x).to(supply.t1);
}

void bell_and_signal_lamp(Assembly& b) {
    const TwoTerminal battery = b.place(kNineVoltBattery, 200, 500, "电池");
    const TwoTerminal s1 = b.switch_open(400, 200, "S1");
    const TwoTerminal bell = b.place(kBell, 600, 280, "电铃");
    bell_ringing_current(*bell.rec) = 0.2;
    const TwoTerminal s2 = b.switch_open(400, 380, "S2");
    const TwoTerminal lamp = b.on_line(kSignalLamp, 600, 380, "信号灯");
    lamp.rec->r = 60;
    signal_lamp_colour(*lamp.rec) = 0x0000FF;
    b.route(battery.t2).y(s1.t1.at.y).to(s1.t1);
    b.route(s1.t1).y(260).x(300).y(s2.t1.at.y).to(s2.t1);
    b.route(s1.t2).x(bell.t1.at.x).to(bell.t1);
    b.wire(s2.t2, lamp.t1);
    b.route(bell.t2).y(230).x(680).y(lamp.t2.at.y).to(lamp.t2);
    b.route(lamp.t2).y(560).x(150).y(440).x(battery.t1.at.x).to(battery.t1);
}

void two_way_light(Assembly& b) {
    // Either switch changes the lamp: the throws are cross-connected.
    const TwoWaySwitch sw1 = b.two_way_switch(300, 250, 1, "S1");
    const TwoWaySwitch sw2 = b.two_way_switch(700, 250, 1, "S2");
    const TwoTerminal pack = b.dry_cells(400, 560, 2, 0, "电池组");
    const TwoTerminal lamp = b.lamp(700, 400, 3, 0.75, 0.5, "L");
    b.wire(sw1.throw2, sw2.throw1);
    b.route(sw1.throw1).x(200).y(150).x(800).y(sw2.throw2.at.y).to(sw2.throw2);
    b.route(sw1.pole).y(560).to(pack.t1);
    b.route(sw2.pole).y(340).x(640).y(lamp.t1.at.y).to(lamp.t1);
    b.route(lamp.t2).y(560).to(pack.t2);
}

void meter_ranges(Assembly& b) {
    constexpr int kLine = 460;  // resistors and switch
    constexpr int kRun = 500;   // the wire below them
    const TwoTerminal pack = b.dry_cells(600, 600, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(550, kLine, "S");
    const TwoTerminal r = b.resistor(750, kLine, 5, "R");
    const TwoTerminal r0 = b.resistor(950, kLine, 2.5, "R0");
    const TwoTerminal da = b.place(kDigitalAmmeter, 440, 441, "数字电流表");
    const PointerMeter a2 = b.ammeter(280, 420, "A2");
    const PointerMeter a1 = b.ammeter(120, 420, "A1");
    const TwoTerminal dv = b.place(kDigitalVoltmeter, 750, 360, "数字电压表");
    const PointerMeter v2 = b.voltmeter(750, 230, "V2");
    const PointerMeter v1 = b.voltmeter(750, 90, "V1");

    b.route(pack.t2).x(r0.t2.at.x).to(r0.t2);
    b.route(r.t2).y(kRun).x(r0.t1.at.x).to(r0.t1);
    b.route(r.t1).y(kRun).x(s.t2.at.x).to(s.t2);
    b.route(s.t1).y(kRun).x(da.t2.at.x).to(da.t2);
    b.route(da.t1).y(kRun).x(a2.large_range.at.x).to(a2.large_range);
    b.route(a2.minus).y(kRun).x(a1.small_range.at.x).to(a1.small_range);
    b.route(a1.minus).y(pack.t1.at.y).to(pack.t1);

    // The voltmeters nest: the digital one closest to R, the 15 V range
    // round it, the 3 V range outermost.
    b.route(dv.t1).y(410).x(r.t1.at.x).to(r.t1);
    b.route(dv.t2).y(410).x(r.t2.at.x).to(r.t2);
    b.route(v2.minus).y(300).x(670).y(kLine).to(r.t1);
    b.route(v2.large_range).y(300).x(830).y(kLine).to(r.t2);
    b.route(v1.minus).y(160).x(640).y(kLine).to(s.t2);
    b.route(v1.small_range).y(160).x(860).y(kLine).to(r0.t1);
}

}  // namespace ampelora::lessons

// Simple, series and parallel circuits and their currents and voltages.
// Layout rule of every circuit: the source lies at the bottom with "+" on
// the right, so current runs from right to left along the upper wires and
// enters every pointer meter at its range terminal on the right.
// The bulbs take 0.25 A at their rating (1.5 V 0.375 W, 3 V 0.75 W): that
// current and power are exact binary numbers, so a bulb at its rating shows
// exactly the brightness its dialog names.
#include "lessons.h"
#include "model/kinds.h"

namespace ampelora::lessons {

void simple_circuit(Assembly& b) {
    const TwoTerminal cell = b.on_line(kDryCell, 400, 500, "电池");
    const TwoTerminal s = b.switch_open(400, 200, "S");
    const TwoTerminal lamp = b.lamp(650, 340, 1.5, 0.375, 0.5, "L");
    b.route(cell.t2).x(lamp.t2.at.x).to(lamp.t2);
    b.route(s.t2).x(600).y(lamp.t1.at.y).to(lamp.t1);
    b.route(s.t1).x(200).y(500).to(cell.t1);
}

void series_circuit(Assembly& b) {
    const TwoTerminal pack = b.dry_cells(450, 520, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(250, 200, "S");
    const TwoTerminal l1 = b.lamp(450, 192, 1.5, 0.375, 0.5, "L1");
    const TwoTerminal l2 = b.lamp(700, 352, 1.5, 0.375, 0.5, "L2");
    b.route(pack.t2).x(l2.t2.at.x).to(l2.t2);
    b.route(l2.t1).x(650).y(280).x(l1.t2.at.x).to(l1.t2);
    b.wire(l1.t1, s.t2);
    b.route(s.t1).x(150).y(520).to(pack.t1);
}

void parallel_circuit(Assembly& b) {
    const TwoTerminal pack = b.dry_cells(560, 560, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(330, 560, "S");
    const TwoTerminal l1 = b.lamp(220, 192, 3, 0.75, 0.5, "L1");
    const TwoTerminal s1 = b.switch_open(450, 200, "S1");
    const TwoTerminal l2 = b.lamp(220, 372, 3, 0.75, 0.5, "L2");
    const TwoTerminal s2 = b.switch_open(450, 380, "S2");
    // Right-hand junction: the source feeds S2, S2 passes on to S1.
    b.route(pack.t2).x(660).y(450).x(s2.t2.at.x).to(s2.t2);
    b.route(s2.t2).x(560).y(200).to(s1.t2);
    b.route(s1.t1).y(250).x(l1.t2.at.x).to(l1.t2);
    b.route(s2.t1).y(430).x(l2.t2.at.x).to(l2.t2);
    // Left-hand junction: L1 joins L2, L2 returns through the main switch.
    b.route(l1.t1).x(150).y(l2.t1.at.y).to(l2.t1);
    b.route(l2.t1).y(560).to(s.t1);
    b.wire(s.t2, pack.t1);
}

void series_current(Assembly& b) {
    const TwoTerminal pack = b.dry_cells(560, 560, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(330, 560, "S");
    const PointerMeter a1 = b.ammeter(900, 220, "A1");
    const TwoTerminal l1 = b.lamp(740, 251, 1.5, 0.375, 0.5, "L1");
    const PointerMeter a2 = b.ammeter(600, 220, "A2");
    const TwoTerminal l2 = b.lamp(440, 251, 1.5, 0.375, 0.5, "L2");
    const PointerMeter a3 = b.ammeter(280, 220, "A3");
    constexpr int kRun = 300;
    b.route(pack.t2).x(a1.small_range.at.x).to(a1.small_range);
    b.route(a1.minus).y(kRun).x(l1.t2.at.x).to(l1.t2);
    b.route(l1.t1).x(680).y(kRun).x(a2.small_range.at.x).to(a2.small_range);
    b.route(a2.minus).y(kRun).x(l2.t2.at.x).to(l2.t2);
    b.route(l2.t1).x(380).y(kRun).x(a3.small_range.at.x).to(a3.small_range);
    b.route(a3.minus).y(kRun).x(150).y(560).to(s.t1);
    b.wire(s.t2, pack.t1);
}

void series_voltage(Assembly& b) {
    const TwoTerminal pack = b.dry_cells(520, 560, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(760, 560, "S");
    const TwoTerminal r1 = b.resistor(640, 380, 5, "R1");
    const TwoTerminal r2 = b.resistor(400, 380, 10, "R2");
    const PointerMeter v1 = b.voltmeter(640, 250, "V1");
    const PointerMeter v2 = b.voltmeter(400, 250, "V2");
    const PointerMeter v = b.voltmeter(520, 110, "V");
    constexpr int kRun = 420;
    b.wire(pack.t2, s.t1);
    b.route(s.t2).x(840).y(kRun).x(r1.t2.at.x).to(r1.t2);
    b.route(r1.t1).y(kRun).x(r2.t2.at.x).to(r2.t2);
    b.route(r2.t1).y(kRun).x(250).y(560).to(pack.t1);
    b.wire(v1.minus, r1.t1);
    b.route(v1.small_range).y(330).x(r1.t2.at.x).to(r1.t2);
    b.wire(v2.minus, r2.t1);
    b.route(v2.small_range).y(330).x(r2.t2.at.x + 20).y(r2.t2.at.y).to(r2.t2);
    b.route(v.minus).y(180).x(300).y(r2.t1.at.y).to(r2.t1);
    b.route(v.large_range).y(180).x(740).y(r1.t2.at.y).to(r1.t2);
}

void parallel_current(Assembly& b) {
    const TwoTerminal pack = b.dry_cells(600, 620, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(800, 250, "S");
    const PointerMeter a = b.ammeter(960, 500, "A");
    const PointerMeter a1 = b.ammeter(600, 130, "A1");
    const TwoTerminal l1 = b.lamp(440, 170, 3, 0.75, 0.5, "L1");
    const PointerMeter a2 = b.ammeter(600, 330, "A2");
    const TwoTerminal l2 = b.lamp(440, 370, 3, 0.75, 0.5, "L2");
    b.route(pack.t2).x(a.small_range.at.x).to(a.small_range);
    b.route(a.minus).y(580).x(s.t2.at.x).to(s.t2);
    // The main switch branches to both ammeters, between the two rows.
    b.route(s.t1).x(a1.small_range.at.x).to(a1.small_range);
    b.route(s.t1).y(420).x(a2.small_range.at.x).to(a2.small_range);
    b.route(a1.minus).y(210).x(l1.t2.at.x).to(l1.t2);
    b.route(a2.minus).y(410).x(l2.t2.at.x).to(l2.t2);
    b.route(l1.t1).x(350).y(l2.t1.at.y).to(l2.t1);
    b.route(l2.t1).y(pack.t1.at.y).to(pack.t1);
}

}  // namespace ampelora::lessons

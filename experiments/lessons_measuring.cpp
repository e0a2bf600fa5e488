// Measuring: Ohm's law, the voltammeter method, source emf and internal
// resistance, the rheostat's two connections, the bridge, resistance wires
// and the resistance box. Sources lie at the bottom with "+" on the right.
#include "lessons.h"
#include "model/kinds.h"
#include "model/parameters.h"

namespace ampelora::lessons {

void ohms_law(Assembly& b) {
    const TwoTerminal pack = b.dry_cells(520, 600, 2, 0, "电池组");
    const TwoTerminal s = b.switch_open(780, 600, "S");
    // Before the switch is closed the slider stands at the largest resistance.
    const Rheostat rh = b.rheostat(820, 324, 20, 1, "RP");
    const PointerMeter a = b.ammeter(560, 250, "A");
    const TwoTerminal r = b.resistor(340, 330, 10, "R");
    const PointerMeter v = b.voltmeter(340, 200, "V");
    b.wire(pack.t2, s.t1);
    b.route(s.t2).x(940).y(rh.d.at.y).to(rh.d);
    b.route(rh.a).x(a.small_range.at.x).to(a.small_range);
    b.route(a.minus).y(r.t2.at.y).to(r.t2);
    b.route(r.t1).x(200).y(600).to(pack.t1);
    b.wire(v.minus, r.t1);
    b.route(v.small_range).y(275).x(r.t2.at.x).to(r.t2);
}

namespace {

// One half of the voltammeter lesson. The meters' own resistances are drawn
// as resistors beside them (far larger effects than real meters, so the
// error shows on the dials): RA in series with the ammeter, RV across the
// voltmeter. `inside`: the voltmeter spans ammeter and resistor.
void voltammeter_half(Assembly& b, int ox, bool inside, const char* n) {
    const std::string k(n);
    const TwoTerminal pack = b.dry_cells(ox + 300, 610, 2, 0.5, "电池组" + k);
    const TwoTerminal s = b.switch_open(ox + 180, 610, "S" + k);
    const TwoTerminal rx = b.resistor(ox + 150, 400, 10, "Rx" + k);
    const PointerMeter a = b.ammeter(ox + 320, 320, "A" + k);
    const TwoTerminal ra = b.resistor(ox + 470, 400, 1, "RA" + k);
    const PointerMeter v = b.voltmeter(inside ? ox + 300 : ox + 150, 110, "V" + k);
    const TwoTerminal rv = b.resistor(inside ? ox + 300 : ox + 150, 210, 100, "RV" + k);

    b.route(pack.t2).x(ra.t2.at.x).to(ra.t2);
    b.route(ra.t1).x(a.small_range.at.x).to(a.small_range);
    if (inside) b.route(a.minus).y(rx.t2.at.y).to(rx.t2);
    else b.route(a.minus).y(430).x(rx.t2.at.x).to(rx.t2);
    b.route(rx.t1).y(610).to(s.t1);
    b.wire(s.t2, pack.t1);

    b.wire(v.minus, rv.t1);
    b.route(v.small_range).y(170).x(rv.t2.at.x + 20).y(rv.t2.at.y).to(rv.t2);
    b.route(rv.t1).x(ox + 80).y(rx.t1.at.y).to(rx.t1);
    if (inside) b.route(rv.t2).y(240).x(ra.t2.at.x + 35).y(ra.t2.at.y).to(ra.t2);
    else b.route(rv.t2).y(300).x(ox + 230).y(rx.t2.at.y).to(rx.t2);
}

}  // namespace

void voltammeter_method(Assembly& b) {
    voltammeter_half(b, 0, true, "1");
    voltammeter_half(b, 600, false, "2");
}

void emf_and_internal_resistance(Assembly& b) {
    // The voltmeter lies under the battery, across its two poles.
    const TwoTerminal pack = b.dry_cells(500, 440, 2, 0.5, "电池组");
    const TwoTerminal s = b.switch_open(300, 440, "S");
    const TwoTerminal r0 = b.resistor(700, 440, 2, "R0");
    const PointerMeter a = b.ammeter(800, 140, "A");
    const TwoTerminal box = b.place(kResistanceBox, 450, 140, "R");
    box.rec->r = 6;
    const PointerMeter v = b.voltmeter(500, 520, "V");
    b.wire(s.t2, pack.t1);
    b.wire(pack.t2, r0.t1);
    b.route(r0.t2).x(a.small_range.at.x).to(a.small_range);
    b.route(a.minus).y(220).x(350).y(box.t2.at.y).to(box.t2);
    b.route(box.t1).x(200).y(440).to(s.t1);
    b.route(v.minus).y(600).x(s.t2.at.x).to(s.t2);
    b.route(v.small_range).y(600).x(r0.t1.at.x).to(r0.t1);
}

void rheostat_connections(Assembly& b) {
    // Each slider starts where the lamp gets least: the largest series
    // resistance, and no share of the divider.
    // Current limiting: coil end a and bar end d in series with the lamp.
    const TwoTerminal pack1 = b.dry_cells(300, 600, 2, 0, "电池组1");
    const TwoTerminal s1 = b.switch_open(180, 600, "S1");
    const Rheostat rp1 = b.rheostat(300, 250, 20, 1, "RP1");
    const TwoTerminal l1 = b.lamp(150, 340, 3, 0.75, 0.5, "L1");
    b.route(pack1.t2).x(450).y(rp1.d.at.y).to(rp1.d);
    b.route(rp1.a).y(400).x(l1.t2.at.x).to(l1.t2);
    b.route(l1.t1).x(100).y(600).to(s1.t1);
    b.wire(s1.t2, pack1.t1);

    // Voltage divider: the whole coil across the source, the lamp between
    // the slider's bar and coil end a.
    const TwoTerminal pack2 = b.dry_cells(900, 600, 2, 0, "电池组2");
    const TwoTerminal s2 = b.switch_open(780, 600, "S2");
    const Rheostat rp2 = b.rheostat(900, 250, 20, 0, "RP2");
    const TwoTerminal l2 = b.lamp(1000, 140, 3, 0.75, 0.5, "L2");
    b.route(pack2.t2).x(1050).y(rp2.b.at.y).to(rp2.b);
    b.route(rp2.a).y(420).x(700).y(600).to(s2.t1);
    b.wire(s2.t2, pack2.t1);
    b.route(rp2.d).y(200).x(l2.t2.at.x).to(l2.t2);
    b.route(l2.t1).x(800).y(rp2.a.at.y).to(rp2.a);
}

namespace {

// R1 R2 above, R3 R4 below, the galvanometer between the two junctions.
void bridge(Assembly& b, int ox, double r4, const char* n) {
    const std::string k(n);
    const TwoTerminal r1 = b.resistor(ox + 100, 150, 10, "R1" + k);
    const TwoTerminal r2 = b.resistor(ox + 340, 150, 20, "R2" + k);
    const TwoTerminal r3 = b.resistor(ox + 100, 400, 15, "R3" + k);
    const TwoTerminal r4r = b.resistor(ox + 340, 400, r4, "R4" + k);
    const TwoTerminal g = b.place(kGalvanometer, ox + 220, 260, "G" + k);
    galvanometer_sensitivity(*g.rec) = 100;
    const TwoTerminal pack = b.dry_cells(ox + 220, 560, 2, 0, "电池组" + k);
    const TwoTerminal s = b.switch_open(ox + 100, 560, "S" + k);
    b.wire(r1.t2, r2.t1);
    b.wire(r3.t2, r4r.t1);
    b.route(g.t1).y(330).x(r1.t2.at.x).to(r1.t2);
    b.route(g.t2).y(340).x(r4r.t1.at.x).to(r4r.t1);
    b.route(r1.t1).x(ox + 20).y(r3.t1.at.y).to(r3.t1);
    b.route(r2.t2).x(ox + 420).y(r4r.t2.at.y).to(r4r.t2);
    b.route(pack.t2).x(r4r.t2.at.x).to(r4r.t2);
    b.wire(s.t2, pack.t1);
    b.route(s.t1).x(ox).y(430).x(r3.t1.at.x).to(r3.t1);
}

}  // namespace

void wheatstone_bridge(Assembly& b) {
    bridge(b, 60, 30, "");
    bridge(b, 620, 20, "'");
}

void resistance_factors(Assembly& b) {
    struct Wire {
        const char* name;
        double resistivity, length, section;
    };
    // Nichrome a, twice as long b, twice as thick c, constantan d.
    constexpr Wire kWires[] = {
        {"a", 1e-6, 1, 1e-6}, {"b", 1e-6, 2, 1e-6}, {"c", 1e-6, 1, 2e-6}, {"d", 5e-7, 1, 1e-6}};
    int y = 91;  // terminals on the grid line 120
    for (const Wire& w : kWires) {
        const TwoTerminal ohm = b.place(kDigitalOhmmeter, 300, y, std::string("欧姆表") + w.name);
        const TwoTerminal rw = b.on_line(kResistanceWire, 520, ohm.t1.at.y, std::string("电阻丝") + w.name);
        wire_resistivity(*rw.rec) = w.resistivity;
        wire_length(*rw.rec) = w.length;
        wire_cross_section(*rw.rec) = w.section;
        rw.rec->r = w.resistivity * w.length / w.section;
        b.route(ohm.t2).y(ohm.t2.at.y + 21).x(rw.t1.at.x).to(rw.t1);
        b.route(ohm.t1).y(ohm.t1.at.y + 36).x(rw.t2.at.x).to(rw.t2);
        y += 150;
    }
}

void resistance_box_and_ohmmeter(Assembly& b) {
    const TwoTerminal ohm1 = b.place(kDigitalOhmmeter, 300, 300, "欧姆表1");
    const TwoTerminal box = b.place(kResistanceBox, 600, 320, "变阻箱");
    box.rec->r = 470;
    b.route(ohm1.t2).y(360).x(500).y(box.t2.at.y).to(box.t2);
    b.route(ohm1.t1).y(380).x(250).y(240).x(520).y(box.t1.at.y).to(box.t1);

    const TwoTerminal ohm2 = b.place(kDigitalOhmmeter, 300, 500, "欧姆表2");
    const TwoTerminal r = b.resistor(560, 540, 100, "R");
    b.route(ohm2.t2).y(560).x(r.t1.at.x).to(r.t1);
    b.route(ohm2.t1).y(590).x(r.t2.at.x).to(r.t2);
}

}  // namespace ampelora::lessons

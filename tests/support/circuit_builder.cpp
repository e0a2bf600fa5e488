/*
 * Builds circuits of a chosen shape and size by placing elements and wiring their terminal ids.
 * CircuitBuilder handles two-terminal elements and hands back their ids; elements of other tables
 * are placed directly and reached through their index. Size is measured by unknown_count, which
 * the builders return at the end and some also check while they grow. build_random_circuit adds
 * elements first, each joined to an earlier one, and then fills up with random wires.
 */
#include "circuit_builder.h"

#include <algorithm>
#include <vector>

#include "model/kinds.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "model/wiring.h"

namespace ampelora {

// An element that could not be placed gives {0, 0} and leaves last_index_ at the previous one. An
// r of 0 is stored; a negative one keeps the default.
Ends CircuitBuilder::two(int kind, int x, int y, double r) {
    const PlacementResult p = place_element(c_, kind, x, y);
    if (!p.placed) return {};
    last_index_ = p.index;
    TwoObjRecord& t = c_.two_obj[p.index];
    if (r >= 0) t.r = r;
    return {t.term1_id, t.term2_id};
}

void CircuitBuilder::wire(int a, int b) { add_wire(c_, a, b, {}); }

// Takes first_free as the number of records in a table; the factors are the branches per record. A
// loop of one cell and 24 resistors has 25 branches and 25 wires, so 3 * 25 + 25 = 100.
int unknown_count(const Circuit& c) {
    const int branches = 2 * first_free(c.ddszkg) + first_free(c.two_obj) + 2 * first_free(c.dcjdq) +
                         4 * first_free(c.hdbzq) + 2 * first_free(c.vbiao) + 2 * first_free(c.abiao);
    return 3 * branches + first_free(c.dianxian);
}

int build_series_loop(Circuit& c, int resistors) {
    CircuitBuilder b(c);
    const Ends cell = b.two(kDryCell, 60, 60, 0.5);
    int prev = cell.t2;
    for (int i = 0; i < resistors; ++i) {
        const Ends r = b.two(kResistor, 100 + (i % 10) * 100, 100 + (i / 10) * 40, 1.0 + i % 7);
        b.wire(prev, r.t1);
        prev = r.t2;
    }
    b.wire(prev, cell.t1);
    return unknown_count(c);
}

int build_parallel_bank(Circuit& c, int resistors) {
    CircuitBuilder b(c);
    const Ends cell = b.two(kDryBatteryPack, 60, 60, 0.2);
    int top = cell.t2;
    int bottom = cell.t1;
    for (int i = 0; i < resistors; ++i) {
        const Ends r = b.two(kResistor, 100 + (i % 10) * 100, 100 + (i / 10) * 40, 10.0 + i);
        b.wire(top, r.t1);
        b.wire(r.t2, bottom);
        // Moving on to the newest resistor wires each one to its neighbour instead of all to the
        // cell. A resistor thus adds 3 + 2 unknowns, and 19 of them with the cell make 98.
        top = r.t1;
        bottom = r.t2;
    }
    return unknown_count(c);
}

int build_resistor_mesh(Circuit& c, int rows, int cols) {
    CircuitBuilder b(c);
    // Each grid node is the first terminal that reaches it; later terminals
    // at the node are wired to it.
    std::vector<int> node(static_cast<std::size_t>(rows * cols), 0);
    // An id of 0 stands for a node not reached yet. A node with n terminals takes n - 1 wires, so
    // the 3 x 5 grid has 23 branches, 46 terminals on 15 nodes, 31 wires and 3 * 23 + 31 = 100
    // unknowns.
    const auto join = [&](int n, int terminal) {
        if (node[n] == 0)
            node[n] = terminal;
        else
            b.wire(node[n], terminal);
    };
    int k = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const int n = y * cols + x;
            if (x + 1 < cols) {
                const Ends r = b.two(kResistor, 80 + 110 * x, 40 + 60 * y, 1.0 + (k++ % 5));
                join(n, r.t1);
                join(n + 1, r.t2);
            }
            if (y + 1 < rows) {
                const Ends r = b.two(kResistor, 40 + 110 * x, 70 + 60 * y, 2.0 + (k++ % 3));
                join(n, r.t1);
                join(n + cols, r.t2);
            }
        }
    }
    const Ends cell = b.two(kStorageBattery, 40, 20, 0.1);
    join(0, cell.t2);
    join(rows * cols - 1, cell.t1);
    return unknown_count(c);
}

int build_every_meter(Circuit& c, int max_unknowns) {
    // One unit has 11 branches, 12 wires added below and one internal wire in each of its two
    // analog meters: 33 + 14 = 47. A change to the elements or wires of the unit must change this
    // number too, or the limit can be passed.
    constexpr int kUnit = 47;
    CircuitBuilder b(c);
    int ground = 0;  // the first cell's terminal 1: the ohmmeter loops hang on it
    for (int u = 0; unknown_count(c) + kUnit <= max_unknowns; ++u) {
        const int y = 60 + 130 * (u % 6);
        const int x0 = 60 + 600 * (u / 6);
        const Ends cell = b.two(kDryCell, x0, y, 0.5);
        // Stays 0 when not even one unit fits, and the fill-up loop then adds nothing.
        if (ground == 0) ground = cell.t1;
        const PlacementResult am = place_element(c, kAmmeter, x0 + 120, y);
        const MeterRecord& a = c.abiao[am.index];
        const Ends lamp = b.two(kLamp, x0 + 240, y);
        const PlacementResult vm = place_element(c, kVoltmeter, x0 + 240, y + 60);
        const MeterRecord& v = c.vbiao[vm.index];
        const Ends da = b.two(kDigitalAmmeter, x0 + 360, y);
        const Ends dv = b.two(kDigitalVoltmeter, x0 + 360, y + 60);
        const Ends g = b.two(kGalvanometer, x0 + 480, y);
        const Ends ohm = b.two(kDigitalOhmmeter, x0 + 480, y + 60);
        const Ends res = b.two(kResistor, x0 + 540, y + 60, 100);
        // The source drives the lamp through the 0.6 A ammeter, the digital
        // ammeter and the galvanometer; both voltmeters watch the lamp.
        b.wire(cell.t2, a.end_id);
        b.wire(a.neg_id, lamp.t1);
        b.wire(lamp.t2, da.t2);
        b.wire(da.t1, g.t1);
        b.wire(g.t2, cell.t1);
        b.wire(v.tap_id, lamp.t1);
        b.wire(v.neg_id, lamp.t2);
        b.wire(dv.t2, lamp.t1);
        b.wire(dv.t1, lamp.t2);
        b.wire(ohm.t1, res.t1);
        b.wire(ohm.t2, res.t2);
        b.wire(res.t2, ground);
    }
    // Fill up with ohmmeters across resistors (9 unknowns each).
    while (ground != 0 && unknown_count(c) + 9 <= max_unknowns) {
        // Two branches and three wires make the 9. With a limit of 100, two units give 94 and
        // nothing more fits; with 496, ten units and two of these pairs give 488.
        const Ends ohm = b.two(kDigitalOhmmeter, 900, 700);
        const Ends res = b.two(kResistor, 1000, 700, 47);
        b.wire(ohm.t1, res.t1);
        b.wire(ohm.t2, res.t2);
        b.wire(res.t2, ground);
    }
    return unknown_count(c);
}

int build_rheostat_chain(Circuit& c, int units) {
    CircuitBuilder b(c);
    const Ends cell = b.two(kDryBatteryPack, 60, 40, 0.5);
    int prev = cell.t2;
    for (int u = 0; u < units; ++u) {
        const int y = 90 + 70 * (u % 10);
        const int x = 120 + 400 * (u / 10);
        const PlacementResult rh = place_element(c, kRheostat, x, y);
        HdbzqRecord& h = c.hdbzq[rh.index];
        h.r_total = 10.0 + u;
        h.slider = 0.1 * (u % 10);
        b.wire(prev, h.seg[2].end_a_id);  // A
        const Ends sw = b.two(kSpstSwitch, x + 150, y);
        // The builder returns terminal ids, so the record is reached through last_index, which the
        // next call of two would change. Units 0, 3, 6 and so on get an open switch.
        c.two_obj[b.last_index()].open = (u % 3 == 0) ? 1 : 0;
        b.wire(h.seg[1].end_b_id, sw.t1);  // D
        const PlacementResult sp = place_element(c, kSpdtSwitch, x + 280, y);
        DdszkgRecord& s = c.ddszkg[sp.index];
        s.position = u % 3;
        b.wire(sw.t2, s.pole_id);
        b.wire(s.throw1_id, s.throw2_id);
        prev = s.throw2_id;
    }
    b.wire(prev, cell.t1);
    return unknown_count(c);
}

int build_random_circuit(Circuit& c, std::uint32_t seed, int max_unknowns) {
    std::mt19937 rng(seed);
    const auto kinds = all_kinds();
    // Uses the raw output of mt19937, which the standard fixes for each seed, and not a library
    // distribution, whose results may differ. Adding or moving a call changes the circuit a seed
    // gives. n must not be 0.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    // Terminal ids in scan order; each new element is wired to an earlier
    // terminal, so the circuit is one part and the pass ties nothing.
    std::vector<int> terminals;
    const auto collect = [&] {
        terminals.clear();
        for_each_terminal(c, [&](const Terminal& t) {
            terminals.push_back(t.id);
            return false;
        });
    };
    while (true) {
        const KindInfo& k = kinds[pick(static_cast<int>(kinds.size()))];
        const int branches = k.table == TableId::TwoObj ? 1 : (k.table == TableId::Hdbzq ? 4 : 2);
        const int internal = k.table == TableId::Hdbzq ? 3 : (k.table == TableId::Dcjdq || k.table == TableId::TwoObj ? 0 : 1);
        // A relay's coil and contact are separate parts: two joining wires.
        const int joins = k.table == TableId::Dcjdq ? 2 : 1;
        // The sum is what the element and its joining wires will add, and the further 4 stays free
        // for the random wires at the end. A resistor needs 3 + 1 + 4 = 8, so with a limit of 400
        // it is accepted up to a count of 392.
        if (unknown_count(c) + 3 * branches + internal + joins + 4 > max_unknowns) break;
        const std::vector<int> before = terminals;
        const PlacementResult p = place_element(c, k.code, 100 + pick(1000), 100 + pick(600));
        if (!p.placed) break;
        if (k.table == TableId::TwoObj) {
            TwoObjRecord& t = c.two_obj[p.index];
            if (k.code == kSpstSwitch || k.code == kFuse) t.open = pick(2);
            if (k.code == kResistor) t.r = 0.5 * (1 + pick(40));
        } else if (k.table == TableId::Ddszkg) {
            c.ddszkg[p.index].position = pick(3);
        } else if (k.table == TableId::Dcjdq) {
            c.dcjdq[p.index].pulled_in = pick(2);
        } else if (k.table == TableId::Hdbzq) {
            c.hdbzq[p.index].slider = pick(11) / 10.0;
        }
        collect();
        if (before.empty()) continue;
        std::vector<int> fresh;
        for (int id : terminals)
            if (std::find(before.begin(), before.end(), id) == before.end()) fresh.push_back(id);
        if (k.table == TableId::Dcjdq) {
            const DcjdqRecord& d = c.dcjdq[p.index];
            add_wire(c, d.coil1_id, before[pick(static_cast<int>(before.size()))], {});
            add_wire(c, d.contact1_id, before[pick(static_cast<int>(before.size()))], {});
        } else {
            add_wire(c, fresh[pick(static_cast<int>(fresh.size()))], before[pick(static_cast<int>(before.size()))], {});
        }
    }
    collect();
    // The loop below needs two different terminals: with a single one, a == b would hold each time
    // and it would never end.
    if (terminals.size() < 2) return unknown_count(c);
    while (unknown_count(c) < max_unknowns) {
        const int a = terminals[pick(static_cast<int>(terminals.size()))];
        const int b = terminals[pick(static_cast<int>(terminals.size()))];
        if (a == b) continue;
        // A refused wire does not raise the count, so going on might never reach the limit.
        if (add_wire(c, a, b, {}) < 0) break;
    }
    return unknown_count(c);
}

// Any shape outside 0 to 3 gives the rheostat chain, while benchmark_shape_name indexes its table
// directly and needs 0 to 4. Both must keep the same order.
int build_benchmark_shape(Circuit& c, int shape, bool large) {
    switch (shape) {
        case 0: return build_series_loop(c, large ? 123 : 24);
        case 1: return build_parallel_bank(c, large ? 98 : 19);
        case 2: return large ? build_resistor_mesh(c, 7, 9) : build_resistor_mesh(c, 3, 5);
        case 3: return build_every_meter(c, large ? 496 : 100);
        default: return build_rheostat_chain(c, large ? 17 : 3);
    }
}

const char* benchmark_shape_name(int shape) {
    static constexpr const char* kNames[kBenchmarkShapes] = {"series loop", "parallel bank", "resistor mesh",
                                                             "every meter", "rheostat chain"};
    return kNames[shape];
}

}  // namespace ampelora

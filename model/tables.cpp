/*
 * Puts circuit records into their free state and keeps a table dense when one of its records is
 * removed. The caller clears the record's in-use field and calls the matching compact member,
 * which takes the first free record as the gap, moves the later ones down by one and resets the
 * last. For the switch, the rheostat and the pointer meters, the internal wires leave the wire
 * table first, found through the ids the freed record still holds. Removals go one at a time,
 * since a call closes only the first gap.
 */
#include "model/tables.h"

#include <utility>

#include "model/internal_wires.h"

namespace ampelora {

namespace {

void reset_meter(MeterRecord& m, double r1, double r2, Offset tap, Offset end) {
    m.name.clear();
    m.x = m.y = 0;
    m.r1 = r1;
    m.r2 = r2;
    m.used = m.reserved = 0;
    m.neg_id = m.inner_id = m.tap_id = m.end_id = m.current1_id = m.current2_id = 0;
    m.v_neg = m.v_inner = m.v_tap = m.v_end = 0;
    m.neg_off = {-37, 50};
    m.tap_off = tap;
    m.end_off = end;
}

void reset_ddszkg(DdszkgRecord& s) {
    s.used = s.reserved = s.position = 0;
    s.throw1_id = s.pole_id = s.current1_id = s.pole2_id = s.throw2_id = s.current2_id = 0;
    s.throw1_off = {-48, 9};
    s.pole_off = {0, 27};
    s.throw2_off = {46, 9};
}

void reset_dcjdq(DcjdqRecord& d) {
    d.used = d.reserved = d.pulled_in = 0;
    d.coil_r = d.pull_in_current = 0;
    d.coil1_id = d.coil2_id = d.coil_current_id = 0;
    d.contact1_id = d.contact2_id = d.contact_current_id = 0;
    d.coil1_off = {-36, 24};
    d.coil2_off = {-10, 24};
    d.contact1_off = {38, -2};
    d.contact2_off = {38, 12};
}

void reset_hdbzq(HdbzqRecord& h) {
    h.used = 0;
    // Same order as seg: bar1, bar2, coil1, coil2, so the bar ends sit at dy -15 and the coil ends
    // at dy 6.
    static constexpr Offset kOff[4] = {{-63, -15}, {62, -15}, {-63, 6}, {62, 6}};
    for (int k = 0; k < 4; ++k) {
        h.seg[k].end_a_id = h.seg[k].end_b_id = 0;
        h.seg[k].dx = kOff[k].dx;
        h.seg[k].dy = kOff[k].dy;
    }
}

// The tap and the end change places between the meters: the tap is at x + 6 here and at x + 33 on
// the ammeter.
void reset_vbiao(MeterRecord& m) { reset_meter(m, 1e20, 4e20, {6, 50}, {33, 50}); }
void reset_abiao(MeterRecord& m) { reset_meter(m, 1e-8, 4e-8, {33, 50}, {6, 50}); }

void reset_two_obj(TwoObjRecord& t) {
    t.name.clear();
    t.kind = t.variant = t.show_label = t.open = 0;
    t.term1_id = t.term2_id = t.current_id = 0;
    t.r = t.emf = t.param1 = t.param2 = t.param3 = t.param4 = t.param5 = 0;
    t.v_term1 = t.v_term2 = t.current = 0;
}

void reset_wire(DianxianRecord& w) {
    w.name.clear();
    w.color = kResetWireColor;
    w.end_a_id = w.end_b_id = 0;
    w.points.fill(Point{});
    w.point_count = w.state = w.current_id = 0;
}

// After a removal the vacated last record is what a free record looks like
// straight after reset_tables, so later placements see the same defaults.
template <class Table, class Reset>
void compact(Table& table, Reset reset) {
    const int n = static_cast<int>(table.size());
    const int f = first_free(table);
    // Nothing has to move when the gap is the last record or when no record is free.
    if (f >= n - 1) return;
    for (int j = f; j < n - 1; ++j) table[j] = std::move(table[j + 1]);
    // The move leaves old numbers behind, and some resets skip fields, such as the switch's name,
    // x and y; the fresh value clears those first.
    table[n - 1] = typename Table::value_type{};
    reset(table[n - 1]);
}

}  // namespace

void Circuit::reset_tables() {
    current_tool = 0;
    last_id = 0;
    current_file_name.clear();
    for (auto& t : two_obj) reset_two_obj(t);
    for (auto& w : dianxian) reset_wire(w);
    for (auto& s : ddszkg) reset_ddszkg(s);
    for (auto& d : dcjdq) reset_dcjdq(d);
    for (auto& h : hdbzq) reset_hdbzq(h);
    for (auto& m : vbiao) reset_vbiao(m);
    for (auto& m : abiao) reset_abiao(m);
}

void Circuit::compact_wires() { compact(dianxian, reset_wire); }
void Circuit::compact_two_obj() { compact(two_obj, reset_two_obj); }
void Circuit::compact_dcjdq() { compact(dcjdq, reset_dcjdq); }

void Circuit::remove_first_wire_from(int end_a_id, int times) {
    const int count = first_free(dianxian);
    for (int w = 0; w < count; ++w) {
        if (dianxian[w].end_a_id != end_a_id) continue;
        // Counts on the wires being consecutive, and frees the same index each time: with w = 7
        // and times = 2, the first compaction moves record 8 into 7, and the second turn frees
        // that one.
        for (int k = 0; k < times && dianxian[w].in_use(); ++k) {
            dianxian[w].state = kWireFree;
            compact_wires();
        }
        return;
    }
}

template <class Table>
void Circuit::remove_internal_wires(const Table& table) {
    const int f = first_free(table);
    if (f >= static_cast<int>(table.size())) return;
    const auto wires = internal_wires(table[f]);
    remove_first_wire_from(wires.front().first, static_cast<int>(wires.size()));
}

void Circuit::compact_ddszkg() {
    // Must come before compact, which overwrites the freed record and with it the ids that lead to
    // its wires.
    remove_internal_wires(ddszkg);
    compact(ddszkg, reset_ddszkg);
}

void Circuit::compact_hdbzq() {
    remove_internal_wires(hdbzq);
    compact(hdbzq, reset_hdbzq);
}

void Circuit::compact_vbiao() {
    remove_internal_wires(vbiao);
    compact(vbiao, reset_vbiao);
}

void Circuit::compact_abiao() {
    remove_internal_wires(abiao);
    compact(abiao, reset_abiao);
}

}  // namespace ampelora

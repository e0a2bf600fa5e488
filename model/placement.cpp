/*
 * Creates a new element of a given kind in the circuit's tables. place_element finds the kind's
 * row and passes it to the function for its table, which takes the first free record, sets
 * position and default name, hands out new ids and writes the start values. Elements with inner
 * connections also get internal wires, which are built from those ids, so the ids must be handed
 * out first. A full table comes back as a refusal with a message.
 */
#include "model/placement.h"

#include "model/gbk.h"
#include "model/internal_wires.h"
#include "model/kinds.h"

#include <initializer_list>
#include <span>

namespace ampelora {

namespace {

PlacementResult refuse(std::string_view message) { return {false, -1, std::string(message)}; }

template <class Record>
void begin(Record& r, const KindInfo& k, int x, int y) {
    r.x = x;
    r.y = y;
    r.name = utf8_to_gbk(k.default_name);
}

// Ids are drawn in list order, so the order at each call decides which field gets which number.
void hand_out(Circuit& c, std::initializer_list<int*> ids) {
    for (int* id : ids) *id = c.new_id();
}

PlacementResult place_two_obj(Circuit& c, const KindInfo& k, int x, int y) {
    const int f = first_free(c.two_obj);
    // Tested before f is used as an index.
    if (f >= kPlaceLimitLarge) return refuse(k.refusal);
    TwoObjRecord& t = c.two_obj[f];
    const TwoObjDefaults& d = k.two_obj;
    t.kind = k.code;
    begin(t, k, x, y);
    // Only slot 1 of these arrays is written, and variant is set to 1 below.
    t.term1_off[1] = d.term1;
    t.term2_off[1] = d.term2;
    t.half_size[1] = d.half_size;
    hand_out(c, {&t.term1_id, &t.term2_id, &t.current_id});
    t.variant = 1;
    t.show_label = 0;
    t.open = d.open;
    t.r = d.r;
    t.emf = d.emf;
    t.param1 = d.param1;
    t.param2 = d.param2;
    t.param3 = d.param3;
    t.param4 = d.param4;
    return {true, f, {}};
}

// The internal wires of a new element, in consecutive free wire records,
// each with a fresh current id. False, writing nothing, when the wire table
// is too full.
bool add_internal_wires(Circuit& c, std::span<const WireEnds> ends) {
    // One test covers the whole group. w may equal kPlaceWireLimit and a rheostat takes three
    // records, so the table needs at least three records from that index on, and those after the
    // first free one must be free too.
    int w = first_free(c.dianxian);
    if (w > kPlaceWireLimit) return false;
    for (const auto& [a, b] : ends) {
        DianxianRecord& wire = c.dianxian[w++];
        wire.state = kWireInternal;
        wire.end_a_id = a;
        wire.end_b_id = b;
        wire.current_id = c.new_id();
    }
    return true;
}

// The first free record of `table`, begun at (x, y) and filled by `fill`,
// which says false when the wire table has no room for its internal wires.
template <class Table, class Fill>
PlacementResult place_record(Table& table, int limit, const KindInfo& k, int x, int y, Fill fill) {
    const int f = first_free(table);
    if (f >= limit) return refuse(k.refusal);
    auto& r = table[f];
    begin(r, k, x, y);
    // used is set only after fill succeeds, so an element refused for want of wires is not marked
    // as taken, although its position, name and ids have been written by then.
    if (!fill(r)) return refuse(kOutOfPartsMessage);
    r.used = 1;
    return {true, f, {}};
}

PlacementResult place_hdbzq(Circuit& c, const KindInfo& k, int x, int y) {
    return place_record(c.hdbzq, kPlaceLimitSmall, k, x, y, [&c](HdbzqRecord& h) {
        h.r_total = 1.0;
        h.slider = 0.5;
        // Four segments take three ids each, twelve in all; the three internal wires then draw one
        // more apiece for their currents.
        for (int s = 0; s < 4; ++s) hand_out(c, {&h.seg[s].end_a_id, &h.seg[s].end_b_id, &h.seg_current_id[s]});
        return add_internal_wires(c, internal_wires(h));
    });
}

// Serves both the voltmeter and the ammeter table, whose records are both MeterRecord.
template <class Table>
PlacementResult place_meter(Circuit& c, const KindInfo& k, Table& table, int x, int y) {
    return place_record(table, kPlaceLimitLarge, k, x, y, [&c](MeterRecord& m) {
        hand_out(c, {&m.neg_id, &m.inner_id, &m.current1_id, &m.tap_id, &m.end_id, &m.current2_id});
        return add_internal_wires(c, internal_wires(m));
    });
}

PlacementResult place_ddszkg(Circuit& c, const KindInfo& k, int x, int y) {
    return place_record(c.ddszkg, kPlaceLimitSmall, k, x, y, [&c](DdszkgRecord& s) {
        s.position = 0;
        hand_out(c, {&s.throw1_id, &s.pole_id, &s.current1_id, &s.pole2_id, &s.throw2_id, &s.current2_id});
        return add_internal_wires(c, internal_wires(s));
    });
}

PlacementResult place_dcjdq(Circuit& c, const KindInfo& k, int x, int y) {
    return place_record(c.dcjdq, kPlaceLimitSmall, k, x, y, [&c](DcjdqRecord& d) {
        d.pulled_in = 0;
        hand_out(c, {&d.coil1_id, &d.coil2_id, &d.coil_current_id, &d.contact1_id, &d.contact2_id,
                     &d.contact_current_id});
        d.coil_r = 1.0;
        d.pull_in_current = 0.1;
        // A relay has no internal wires, so only a full table can refuse it.
        return true;
    });
}

}  // namespace

PlacementResult place_element(Circuit& c, int kind, int x, int y) {
    const KindInfo* k = find_kind(kind);
    // An unknown code leaves the circuit untouched and returns a default result, without a message
    // from the kind table.
    if (k == nullptr) return {};
    switch (k->table) {
        case TableId::TwoObj: return place_two_obj(c, *k, x, y);
        case TableId::Hdbzq: return place_hdbzq(c, *k, x, y);
        case TableId::Vbiao: return place_meter(c, *k, c.vbiao, x, y);
        case TableId::Abiao: return place_meter(c, *k, c.abiao, x, y);
        case TableId::Ddszkg: return place_ddszkg(c, *k, x, y);
        case TableId::Dcjdq: return place_dcjdq(c, *k, x, y);
    }
    return {};
}

}  // namespace ampelora

#include "model/placement.h"

#include "model/gbk.h"
#include "model/kinds.h"

namespace ampelora {

namespace {

PlacementResult refuse(std::string_view message) { return {false, -1, std::string(message)}; }

PlacementResult place_two_obj(Circuit& c, const KindInfo& k, int x, int y) {
    const int f = first_free(c.two_obj);
    if (f >= kPlaceLimitLarge) return refuse(k.refusal);
    TwoObjRecord& t = c.two_obj[f];
    const TwoObjDefaults& d = k.two_obj;
    t.kind = k.code;
    t.x = x;
    t.y = y;
    t.term1_off[1] = d.term1;
    t.term2_off[1] = d.term2;
    t.half_size[1] = d.half_size;
    t.name = utf8_to_gbk(k.default_name);
    t.term1_id = c.new_id();
    t.term2_id = c.new_id();
    t.current_id = c.new_id();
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

// Internal wires of a new element, written into consecutive free records.
void add_internal_wire(Circuit& c, int w, int end_a, int end_b) {
    DianxianRecord& wire = c.dianxian[w];
    wire.state = kWireInternal;
    wire.end_a_id = end_a;
    wire.end_b_id = end_b;
    wire.current_id = c.new_id();
}

PlacementResult place_hdbzq(Circuit& c, const KindInfo& k, int x, int y) {
    const int f = first_free(c.hdbzq);
    if (f >= kPlaceLimitSmall) return refuse(k.refusal);
    HdbzqRecord& h = c.hdbzq[f];
    h.x = x;
    h.y = y;
    h.name = utf8_to_gbk(k.default_name);
    h.r_total = 1.0;
    h.slider = 0.5;
    for (int s = 0; s < 4; ++s) {
        h.seg[s].end_a_id = c.new_id();
        h.seg[s].end_b_id = c.new_id();
        h.seg_current_id[s] = c.new_id();
    }
    const int w = first_free(c.dianxian);
    if (w > kPlaceWireLimit) return refuse(kOutOfPartsMessage);
    add_internal_wire(c, w, h.seg[0].end_b_id, h.seg[3].end_a_id);
    add_internal_wire(c, w + 1, h.seg[1].end_a_id, h.seg[3].end_a_id);
    add_internal_wire(c, w + 2, h.seg[2].end_b_id, h.seg[3].end_a_id);
    h.used = 1;
    return {true, f, {}};
}

template <class Table>
PlacementResult place_meter(Circuit& c, const KindInfo& k, Table& table, int x, int y) {
    const int f = first_free(table);
    if (f >= kPlaceLimitLarge) return refuse(k.refusal);
    MeterRecord& m = table[f];
    m.x = x;
    m.y = y;
    m.name = utf8_to_gbk(k.default_name);
    m.neg_id = c.new_id();
    m.inner_id = c.new_id();
    m.current1_id = c.new_id();
    m.tap_id = c.new_id();
    m.end_id = c.new_id();
    m.current2_id = c.new_id();
    const int w = first_free(c.dianxian);
    if (w > kPlaceWireLimit) return refuse(kOutOfPartsMessage);
    add_internal_wire(c, w, m.inner_id, m.tap_id);
    m.used = 1;
    return {true, f, {}};
}

PlacementResult place_ddszkg(Circuit& c, const KindInfo& k, int x, int y) {
    const int f = first_free(c.ddszkg);
    if (f >= kPlaceLimitSmall) return refuse(k.refusal);
    DdszkgRecord& s = c.ddszkg[f];
    s.x = x;
    s.y = y;
    s.name = utf8_to_gbk(k.default_name);
    s.position = 0;
    s.throw1_id = c.new_id();
    s.pole_id = c.new_id();
    s.current1_id = c.new_id();
    s.pole2_id = c.new_id();
    s.throw2_id = c.new_id();
    s.current2_id = c.new_id();
    const int w = first_free(c.dianxian);
    if (w > kPlaceWireLimit) return refuse(kOutOfPartsMessage);
    add_internal_wire(c, w, s.pole_id, s.pole2_id);
    s.used = 1;
    return {true, f, {}};
}

PlacementResult place_dcjdq(Circuit& c, const KindInfo& k, int x, int y) {
    const int f = first_free(c.dcjdq);
    if (f >= kPlaceLimitSmall) return refuse(k.refusal);
    DcjdqRecord& d = c.dcjdq[f];
    d.x = x;
    d.y = y;
    d.name = utf8_to_gbk(k.default_name);
    d.pulled_in = 0;
    d.coil1_id = c.new_id();
    d.coil2_id = c.new_id();
    d.coil_current_id = c.new_id();
    d.contact1_id = c.new_id();
    d.contact2_id = c.new_id();
    d.contact_current_id = c.new_id();
    d.coil_r = 1.0;
    d.pull_in_current = 0.1;
    d.used = 1;
    return {true, f, {}};
}

}  // namespace

PlacementResult place_element(Circuit& c, int kind, int x, int y) {
    const KindInfo* k = find_kind(kind);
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

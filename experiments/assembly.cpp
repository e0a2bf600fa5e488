#include "assembly.h"

#include <stdexcept>
#include <string>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/wiring.h"

namespace ampelora {

namespace {

int place_or_throw(Circuit& c, int kind, int x, int y) {
    const PlacementResult p = place_element(c, kind, x, y);
    if (!p.placed) throw std::logic_error("placement refused: " + p.message);
    return p.index;
}

template <class Record>
void rename(Record& r, std::string_view name) {
    if (!name.empty()) r.name = utf8_to_gbk(name);
}

Pin pin(int id, int x, int y, Offset o) { return Pin{id, Point{x + o.dx, y + o.dy}}; }

}  // namespace

Route::Route(Assembly& assembly, Pin from) : assembly_(assembly), from_(from), at_(from.at) {}

void Route::add(Point p) {
    if (p.x == at_.x && p.y == at_.y) return;
    const bool vertical = p.x == at_.x;
    // A step that goes on in the same direction replaces the previous bend.
    if (!bends_.empty() && vertical == last_vertical_) bends_.back() = p;
    else bends_.push_back(p);
    at_ = p;
    last_vertical_ = vertical;
}

Route& Route::x(int x) {
    add(Point{x, at_.y});
    return *this;
}

Route& Route::y(int y) {
    add(Point{at_.x, y});
    return *this;
}

void Route::to(Pin end) {
    if (end.at.x != at_.x && end.at.y != at_.y) {
        if (last_vertical_) x(end.at.x);
        else y(end.at.y);
    }
    // A last bend that lies on the straight run into the end is no bend.
    if (!bends_.empty()) {
        const bool vertical = end.at.x == at_.x;
        if (vertical == last_vertical_) bends_.pop_back();
    }
    assembly_.wire(from_, end, bends_);
}

void Assembly::wire(Pin a, Pin b, const std::vector<Point>& bends) {
    if (add_wire(c_, a.id, b.id, bends) < 0) throw std::logic_error("wire refused");
}

TwoTerminal Assembly::place(int kind, int x, int y, std::string_view name) {
    TwoObjRecord& t = c_.two_obj[place_or_throw(c_, kind, x, y)];
    rename(t, name);
    return TwoTerminal{&t, pin(t.term1_id, x, y, t.term1_off[1]), pin(t.term2_id, x, y, t.term2_off[1])};
}

TwoTerminal Assembly::on_line(int kind, int x, int line_y, std::string_view name) {
    const KindInfo* k = find_kind(kind);
    if (k == nullptr || k->two_obj.term1.dy != k->two_obj.term2.dy)
        throw std::logic_error("kind has no level terminals");
    return place(kind, x, line_y - k->two_obj.term1.dy, name);
}

TwoTerminal Assembly::dry_cells(int x, int line_y, int cells, double cell_r, std::string_view name) {
    TwoTerminal p = on_line(kDryBatteryPack, x, line_y, name);
    pack_cell_count(*p.rec) = cells;
    pack_cell_resistance(*p.rec) = cell_r;
    p.rec->r = cells * cell_r;
    p.rec->emf = cells * 1.5;
    return p;
}

TwoTerminal Assembly::resistor(int x, int line_y, double ohms, std::string_view name) {
    TwoTerminal r = on_line(kResistor, x, line_y, name);
    r.rec->r = ohms;
    r.rec->show_label = 1;
    return r;
}

TwoTerminal Assembly::switch_open(int x, int line_y, std::string_view name) {
    return on_line(kSpstSwitch, x, line_y, name);
}

TwoTerminal Assembly::lamp(int x, int y, double volts, double watts, double max_amps, std::string_view name) {
    TwoTerminal l = place(kLamp, x, y, name);
    l.rec->r = volts * volts / watts;
    lamp_rated_power(*l.rec) = watts;
    lamp_max_current(*l.rec) = max_amps;
    return l;
}

PointerMeter Assembly::ammeter(int x, int y, std::string_view name) {
    MeterRecord& m = c_.abiao[place_or_throw(c_, kAmmeter, x, y)];
    rename(m, name);
    return PointerMeter{&m, pin(m.neg_id, x, y, m.neg_off), pin(m.end_id, x, y, m.end_off),
                        pin(m.tap_id, x, y, m.tap_off)};
}

PointerMeter Assembly::voltmeter(int x, int y, std::string_view name) {
    MeterRecord& m = c_.vbiao[place_or_throw(c_, kVoltmeter, x, y)];
    rename(m, name);
    return PointerMeter{&m, pin(m.neg_id, x, y, m.neg_off), pin(m.tap_id, x, y, m.tap_off),
                        pin(m.end_id, x, y, m.end_off)};
}

Rheostat Assembly::rheostat(int x, int y, double total, double slider, std::string_view name) {
    HdbzqRecord& h = c_.hdbzq[place_or_throw(c_, kRheostat, x, y)];
    rename(h, name);
    h.r_total = total;
    h.slider = slider;
    h.r_coil1 = total * slider;
    h.r_coil2 = total * (1 - slider);
    const auto end = [&](int k, bool a) {
        return Pin{a ? h.seg[k].end_a_id : h.seg[k].end_b_id, Point{x + h.seg[k].dx, y + h.seg[k].dy}};
    };
    return Rheostat{&h, end(2, true), end(3, false), end(0, true), end(1, false)};
}

TwoWaySwitch Assembly::two_way_switch(int x, int y, int position, std::string_view name) {
    DdszkgRecord& s = c_.ddszkg[place_or_throw(c_, kSpdtSwitch, x, y)];
    rename(s, name);
    s.position = position;
    return TwoWaySwitch{&s, pin(s.throw1_id, x, y, s.throw1_off), pin(s.pole_id, x, y, s.pole_off),
                        pin(s.throw2_id, x, y, s.throw2_off)};
}

Relay Assembly::relay(int x, int y, double coil_r, double pull_in, std::string_view name) {
    DcjdqRecord& d = c_.dcjdq[place_or_throw(c_, kRelay, x, y)];
    rename(d, name);
    d.coil_r = coil_r;
    d.pull_in_current = pull_in;
    return Relay{&d, pin(d.coil1_id, x, y, d.coil1_off), pin(d.coil2_id, x, y, d.coil2_off),
                 pin(d.contact1_id, x, y, d.contact1_off), pin(d.contact2_id, x, y, d.contact2_off)};
}

}  // namespace ampelora

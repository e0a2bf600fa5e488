/*
 * Places apparatus in a circuit and draws wires between the terminals, for experiments written as
 * code. The placing methods go through place_in, adjust the new record and hand back its address
 * together with its pins. Those pins give a Route its start and end; its steps only collect bends,
 * and the wire is made when to() passes them to Assembly::wire. A refused placement or wire throws
 * std::logic_error, leaving what was already built in the circuit.
 */
#include "assembly.h"

#include <array>
#include <stdexcept>
#include <string>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "model/wiring.h"

namespace ampelora {

namespace {

int place_or_throw(Circuit& c, int kind, int x, int y) {
    const PlacementResult p = place_element(c, kind, x, y);
    if (!p.placed) throw std::logic_error("placement refused: " + p.message);
    return p.index;
}

// The record a placement of `kind` made in `table`, renamed unless `name` is empty.
template <class Table>
auto& place_in(Circuit& c, Table& table, int kind, int x, int y, std::string_view name) {
    auto& r = table[place_or_throw(c, kind, x, y)];
    if (!name.empty()) r.name = utf8_to_gbk(name);
    return r;
}

// The record's terminals as pins, in their listed order.
template <class Record>
auto pins(const Record& r) {
    const auto terminals = terminals_of(r);
    // The array's length follows the record type, so a structured binding on the result must name
    // exactly that many pins, in the order terminals_of lists them.
    std::array<Pin, std::tuple_size_v<decltype(terminals)>> out;
    for (std::size_t k = 0; k < terminals.size(); ++k) out[k] = Pin{terminals[k].id, terminals[k].position};
    return out;
}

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
        // The corner turns away from the last step: after x(600) the route first runs vertically
        // to the pin's height, then across to it. A route with no steps yet counts as horizontal,
        // so it also starts vertically.
        if (last_vertical_) x(end.at.x);
        else y(end.at.y);
    }
    // A last bend that lies on the straight run into the end is no bend.
    if (!bends_.empty()) {
        // From (100, 100), x(200) and then a pin at (300, 100) would leave the bend (200, 100) in
        // the middle of a straight wire, so it is dropped.
        const bool vertical = end.at.x == at_.x;
        if (vertical == last_vertical_) bends_.pop_back();
    }
    assembly_.wire(from_, end, bends_);
}

void Assembly::wire(Pin a, Pin b, const std::vector<Point>& bends) {
    if (add_wire(c_, a.id, b.id, bends) < 0) throw std::logic_error("wire refused");
}

TwoTerminal Assembly::place(int kind, int x, int y, std::string_view name) {
    TwoObjRecord& t = place_in(c_, c_.two_obj, kind, x, y, name);
    const auto [t1, t2] = pins(t);
    return TwoTerminal{&t, t1, t2};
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
    // The totals are derived from the per-cell values and must change with them: 2 cells of 0.5
    // ohm give 1 ohm and 3 V.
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
    MeterRecord& m = place_in(c_, c_.abiao, kAmmeter, x, y, name);
    // The end terminal is the ammeter's small range but the voltmeter's large one, so the last two
    // pins swap places here and not in voltmeter().
    const auto [minus, tap, end] = pins(m);
    return PointerMeter{&m, minus, end, tap};
}

PointerMeter Assembly::voltmeter(int x, int y, std::string_view name) {
    MeterRecord& m = place_in(c_, c_.vbiao, kVoltmeter, x, y, name);
    const auto [minus, tap, end] = pins(m);
    return PointerMeter{&m, minus, tap, end};
}

Rheostat Assembly::rheostat(int x, int y, double total, double slider, std::string_view name) {
    HdbzqRecord& h = place_in(c_, c_.hdbzq, kRheostat, x, y, name);
    h.r_total = total;
    h.slider = slider;
    // The slider is the fraction of the coil on the first side: 20 ohm at 0.25 gives 5 and 15. It
    // must lie in 0..1, or one part turns negative.
    h.r_coil1 = total * slider;
    h.r_coil2 = total * (1 - slider);
    const auto [c, d, a, b] = pins(h);
    return Rheostat{&h, a, b, c, d};
}

TwoWaySwitch Assembly::two_way_switch(int x, int y, int position, std::string_view name) {
    DdszkgRecord& s = place_in(c_, c_.ddszkg, kSpdtSwitch, x, y, name);
    s.position = position;
    const auto [throw1, pole, throw2] = pins(s);
    return TwoWaySwitch{&s, throw1, pole, throw2};
}

Relay Assembly::relay(int x, int y, double coil_r, double pull_in, std::string_view name) {
    DcjdqRecord& d = place_in(c_, c_.dcjdq, kRelay, x, y, name);
    d.coil_r = coil_r;
    d.pull_in_current = pull_in;
    const auto [coil1, coil2, contact1, contact2] = pins(d);
    return Relay{&d, coil1, coil2, contact1, contact2};
}

}  // namespace ampelora

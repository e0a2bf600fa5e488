#pragma once
// Setting up a shipped experiment on the assembly: apparatus placed and wires
// drawn through the editor's own placement and wiring, so ids, defaults and
// geometry are exactly what a user building the circuit would get. The
// parameters are written as the parameter dialogs would leave them.
#include <string_view>
#include <vector>

#include "model/tables.h"

namespace ampelora {

// A terminal a wire can join: its connection id and canvas position.
struct Pin {
    int id = 0;
    Point at;
};

struct TwoTerminal {
    TwoObjRecord* rec = nullptr;
    Pin t1;
    Pin t2;  // the positive terminal of a source, "+" of a digital meter
};

// Pointer ammeter: "-", "0.6" (small range), "3" (large range).
// Pointer voltmeter: "-", "3" (small range), "15" (large range).
struct PointerMeter {
    MeterRecord* rec = nullptr;
    Pin minus;
    Pin small_range;
    Pin large_range;
};

// Coil ends a and b; bar ends c and d. The slider counts from a.
struct Rheostat {
    HdbzqRecord* rec = nullptr;
    Pin a, b, c, d;
};

struct TwoWaySwitch {
    DdszkgRecord* rec = nullptr;
    Pin throw1, pole, throw2;
};

struct Relay {
    DcjdqRecord* rec = nullptr;
    Pin coil1, coil2, contact1, contact2;
};

class Assembly;

// A wire drawn from a pin with right-angled bends: each step moves along
// one axis to the given coordinate; `to` ends on a pin, adding the one
// corner that is needed when the last point is not in line with it.
class Route {
public:
    Route(Assembly& assembly, Pin from);
    Route& x(int x);
    Route& y(int y);
    void to(Pin end);

private:
    void add(Point p);

    Assembly& assembly_;
    Pin from_;
    Point at_;
    bool last_vertical_ = false;
    std::vector<Point> bends_;
};

class Assembly {
public:
    explicit Assembly(Circuit& c) : c_(c) {}

    // Any two-terminal kind, centred at (x, y), with the placement defaults.
    TwoTerminal place(int kind, int x, int y, std::string_view name = {});
    // The same with both terminals on the line y = line_y (kinds whose two
    // terminals are level).
    TwoTerminal on_line(int kind, int x, int line_y, std::string_view name = {});

    TwoTerminal dry_cells(int x, int line_y, int cells, double cell_r, std::string_view name = {});
    TwoTerminal resistor(int x, int line_y, double ohms, std::string_view name);
    TwoTerminal switch_open(int x, int line_y, std::string_view name);
    // A bulb rated `volts` and `watts` (r = U²/P), burning out above `max_amps`.
    TwoTerminal lamp(int x, int y, double volts, double watts, double max_amps, std::string_view name);

    PointerMeter ammeter(int x, int y, std::string_view name);
    PointerMeter voltmeter(int x, int y, std::string_view name);
    Rheostat rheostat(int x, int y, double total, double slider, std::string_view name);
    TwoWaySwitch two_way_switch(int x, int y, int position, std::string_view name);
    Relay relay(int x, int y, double coil_r, double pull_in, std::string_view name);

    Route route(Pin from) { return Route(*this, from); }
    void wire(Pin a, Pin b, const std::vector<Point>& bends = {});

    Circuit& circuit() { return c_; }

private:
    Circuit& c_;
};

}  // namespace ampelora

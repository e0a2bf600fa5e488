#pragma once
// What a student reads off every meter of the circuit: a pointer meter's
// needle on the range in use, to the resolution its scale allows; a digital
// meter's display. The notebook window and the report tool's sweep both
// tabulate these.
#include <optional>
#include <string>
#include <vector>

#include "model/tables.h"
#include "solver/quantity.h"

namespace ampelora {

enum class ReadingState {
    Value,         // a number read
    NotConnected,  // a terminal without a wire: "—"
    OverRange,     // the needle beyond the last mark
    Reversed,      // the needle pressed below zero
    Display,       // a digital display without a number ("max err", "max")
};

inline constexpr char kNotConnectedText[] = "—";
inline constexpr char kOverRangeText[] = "超量程";
inline constexpr char kReversedText[] = "反偏";

struct Reading {
    ReadingState state = ReadingState::NotConnected;
    std::string text = kNotConnectedText;  // as the table shows it
    std::optional<double> value;           // the number read (state Value)
    std::optional<double> exact;           // what the meter measures, unrounded
    int decimals = 0;                      // digits after the point in `text`
    std::string range;                     // the pointer meter's range in use, "0.6 A"
};

// A meter in the tables. `id` (the connection id of its first terminal)
// stays the same while the meter exists; `index` is its place now.
struct MeterRef {
    int kind = 0;
    int index = 0;
    int id = 0;
};

struct MeterReading {
    MeterRef meter;
    std::string name;  // UTF-8: its own name, or its kind's; later duplicates numbered
    Quantity quantity = Quantity::Current;
    Reading reading;
};

// Every meter, ammeters and galvanometers first, then voltmeters, then
// ohmmeters; pointer meters before digital ones, each in table order.
std::vector<MeterReading> read_meters(const Circuit& c);

// A number with `decimals` digits after the point, never "-0".
std::string fixed_text(double value, int decimals);

}  // namespace ampelora

#pragma once
// The computing parts of the rheostat, lamp, resistance-wire and
// resistance-box dialogs, apart from their widgets.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "model/records.h"

namespace ampelora {

// Rheostat: the slider position (0..100) for a stored `slider`.
int rheostat_position(double slider);
// The stores of a slider move or OK.
void apply_rheostat(HdbzqRecord& rheostat, double r_total, int position);

// Lamp: the shown rated voltage √(r × P), 4 significant digits.
std::string lamp_rated_voltage_text(const TwoObjRecord& lamp);
// The working level of a lamp (its brightness index without the fraction).
int lamp_level(double brightness_index);
// The brightness picture a level shows; 0 leaves the picture as it was.
int lamp_level_picture(int level);

struct BoxRefusal {
    int box = -1;  // 0.. top to bottom
    std::string message;
};

struct LampEntries {
    double voltage = 0;
    double power = 0;
    double max_current = 0;
};
// Boxes: rated voltage, rated power, maximum current. Every box is read
// before any is range-checked.
std::optional<BoxRefusal> check_lamp(std::span<const std::string, 3> texts, LampEntries* out = nullptr);
void store_lamp(TwoObjRecord& lamp, const LampEntries& entries, int level);

struct WireEntries {
    double resistivity = 0;
    double length = 0;
    double cross_section = 0;
    double resistance() const { return resistivity * length / cross_section; }
};
// Boxes: resistivity, length, cross-section; each must be a real > 0.
std::optional<BoxRefusal> check_wire(std::span<const std::string, 3> texts, WireEntries* out = nullptr);
std::string ohm_text(double r);  // "0.17 欧姆"

// Resistance box: six decade digits, d[0] for 10^0 up to d[5] for 10^5.
using BoxDigits = std::array<int, 6>;
long long resistance_box_opening_value(double r);
BoxDigits digits_of(long long value);
long long value_of(const BoxDigits& digits);
// Start angle of a pointer showing digit d, degrees anticlockwise from 3 o'clock.
int pointer_angle(int digit);
// The digit an angle shows; -1 for an angle no digit has.
int digit_at_angle(int angle);
// One step: clockwise (next digit) or anticlockwise, back into 0..359.
int turn_pointer(int angle, bool clockwise);

}  // namespace ampelora

/*
 * Converts between what the component dialogs show and what the circuit records store, without
 * touching a widget. Entry checks return the first refusal with its box index, or fill the output
 * and return nothing; the store functions rely on values that passed them. For the decade dials,
 * digits, whole values and pointer angles convert into one another.
 */
#include "dialogs/computed_rules.h"

#include <cmath>

#include "dialogs/entry_text.h"
#include "model/number_text.h"
#include "model/parameters.h"

namespace ampelora {

int rheostat_position(double slider) {
    const double percent = std::round(slider * 100);
    // Written as a negation so that NaN also ends at 0. Rounding comes first because 0.29 * 100
    // falls just below 29 in doubles and a bare cast would give 28.
    if (!(percent > 0)) return 0;
    return percent > 100 ? 100 : static_cast<int>(percent);
}

void apply_rheostat(HdbzqRecord& rheostat, double r_total, int position) {
    rheostat.r_total = r_total;
    rheostat.slider = position * 0.01;
    rheostat.r_bar1 = 0;
    rheostat.r_bar2 = 0;
    // The slider splits the coil in two: 50 ohms at position 30 gives 15 and 35.
    rheostat.r_coil1 = r_total * rheostat.slider;
    rheostat.r_coil2 = r_total * (1 - rheostat.slider);
    rheostat.used = 1;
}

std::string lamp_rated_voltage_text(const TwoObjRecord& lamp) {
    return format_readout4(std::sqrt(lamp.r * lamp_rated_power(lamp)));
}

int lamp_level(double brightness_index) {
    // NaN and values too large for an int become level 0, since casting them would be undefined.
    if (!(std::fabs(brightness_index) < 2e9)) return 0;
    return static_cast<int>(brightness_index);
}

int lamp_level_picture(int level) {
    if (level == 0 || level == 1) return 1;
    if (level >= 2 && level <= 10) return level;
    return 0;
}

std::optional<BoxRefusal> check_lamp(std::span<const std::string, 3> texts, LampEntries* out) {
    static const char* const messages[3] = {"额定电压必须是正实数.", "额定功率必须是正实数.", "最大限流必须是正实数."};
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto v = read_real_entry(texts[i]);
        if (!v) return BoxRefusal{i, messages[i]};
        values[i] = *v;
    }
    // Range checks wait for a second loop, so texts "-1", "x", "2" refuse box 1 as unreadable, not
    // box 0 as negative.
    for (int i = 0; i < 3; ++i)
        if (!(values[i] > 0)) return BoxRefusal{i, messages[i]};
    if (out) *out = {values[0], values[1], values[2]};
    return std::nullopt;
}

void store_lamp(TwoObjRecord& lamp, const LampEntries& entries, int level) {
    // R = U² / P, so 220 V and 100 W store 484 ohms; power must not be zero.
    lamp.r = entries.voltage * entries.voltage / entries.power;
    lamp_rated_power(lamp) = entries.power;
    lamp_max_current(lamp) = entries.max_current;
    lamp_brightness_index(lamp) = level;
}

std::optional<BoxRefusal> check_wire(std::span<const std::string, 3> texts, WireEntries* out) {
    static const char* const messages[3] = {"电阻率必须是一个正实数", "电阻丝的长度必须是一个正实数",
                                            "电阻丝的截面积必须是一个正实数"};
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto v = read_real_entry(texts[i]);
        if (!v || !(*v > 0)) return BoxRefusal{i, messages[i]};
        values[i] = *v;
    }
    if (out) *out = {values[0], values[1], values[2]};
    return std::nullopt;
}

std::string ohm_text(double r) { return format_real15(r) + " 欧姆"; }

long long resistance_box_opening_value(double r) {
    // Only a damaged file holds values this far out; keep the cast defined.
    constexpr double kLimit = 9e18;
    // NaN fails both comparisons below and would reach the cast.
    if (std::isnan(r)) return 0;
    if (r >= kLimit) return static_cast<long long>(kLimit);
    if (r <= -kLimit) return -static_cast<long long>(kLimit);
    return static_cast<long long>(r);
}

BoxDigits digits_of(long long value) {
    BoxDigits d{};
    long long p = 1;
    // Only the lowest six digits are kept: 1234567 yields the digits of 234567.
    for (int k = 0; k < 6; ++k, p *= 10) d[k] = static_cast<int>((value / p) % 10);
    return d;
}

long long value_of(const BoxDigits& digits) {
    long long v = 0;
    for (int k = 5; k >= 0; --k) v = v * 10 + digits[k];
    return v;
}

// Digit 0 points straight up at 90 degrees and each further digit lies 36 degrees clockwise: 3 is
// at 342, 9 at 126.
int pointer_angle(int digit) { return ((450 - 36 * digit) % 360 + 360) % 360; }

int digit_at_angle(int angle) {
    // The match is exact, so only angles reached from a digit in whole steps of 36 are recognised.
    for (int d = 0; d < 10; ++d)
        if (pointer_angle(d) == angle) return d;
    return -1;
}

int turn_pointer(int angle, bool clockwise) {
    const int turned = clockwise ? angle - 36 : angle + 36;
    // The remainder of a negative number is negative in C++, hence the added 360: 18 turned
    // clockwise is -18, which becomes 342.
    return (turned % 360 + 360) % 360;
}

}  // namespace ampelora

/*
 * Turns solved currents and potentials into the behaviour of the apparatus. The state rules alter
 * a record and raise resolve_pending, so that another pass solves the circuit in its new state.
 * The remaining functions leave the records as they are and derive pictures, texts, needle
 * positions and the bell sound from them.
 */
#include "solver/response.h"

#include <charconv>
#include <cmath>

#include "model/kinds.h"
#include "model/parameters.h"
#include "model/truncate.h"

namespace ampelora {

namespace {

constexpr double kZeroAngle = 143.664;
constexpr double kSpan = 107.328;
constexpr double kGalvanometerOffset = 53.664;
constexpr double kDigitalZero = 1e-10;
constexpr double kDigitalOverflow = 1e10;
constexpr double kOhmmeterMinCurrent = 1e-20;
constexpr double kOhmmeterZero = 1e-6;
constexpr double kOhmmeterOverflow = 1e10;

// Clamps into 30..150; a deflection that is not a number (a damaged record
// with zero meter resistance) leaves the needle at rest.
double clamp_needle(double a) {
    if (std::isnan(a)) return kZeroAngle;
    if (a > 150) a = 150;
    if (a < 30) a = 30;
    return a;
}

// A deflection of 3 gives 143.664 - 107.328 = 36.336 degrees, so the needle turns clockwise as the
// reading grows.
double needle_angle(double deflection) { return clamp_needle(kZeroAngle - deflection / 3 * kSpan); }

}  // namespace

void lamp_rule(TwoObjRecord& lamp, int& resolve_pending) {
    // Only a lamp that still conducts burns out: a burnt lamp with a damaged
    // negative maximum current must not ask for passes for ever.
    if (lamp.open != 1 && std::fabs(lamp.current) > lamp_max_current(lamp)) {
        lamp.open = 1;
        resolve_pending = 1;
    }
}

void fuse_rule(TwoObjRecord& fuse, int& resolve_pending, SoundOutput& sound) {
    // A blown fuse no longer has open at 0, so later redraws neither repeat the sound nor ask for
    // passes.
    if (fuse.open == 0 && std::fabs(fuse.current) > fuse_max_current(fuse)) {
        fuse.open = 1;
        sound.play(kFuseSound);
        resolve_pending = 1;
    }
}

void diode_rule(TwoObjRecord& diode, int& resolve_pending) {
    if (diode.v_term1 > diode.v_term2 && diode.open == 1) {
        diode.open = 0;
        resolve_pending = 1;
    }
    // With no pass pending the diode is set back to open without asking for one, so the next pass
    // tries it as blocking first. If that leaves 2 V on terminal 1 and 0 V on terminal 2, the test
    // above makes it conduct and requests a second pass.
    if (resolve_pending == 0) diode.open = 1;
}

void relay_rule(DcjdqRecord& relay, int& resolve_pending) {
    // A coil current equal to the pull-in current is enough. A pass is requested only on a change,
    // so a steady relay lets the passes end.
    if (std::fabs(relay.coil_current) >= relay.pull_in_current) {
        if (relay.pulled_in == 0) {
            relay.pulled_in = 1;
            resolve_pending = 1;
        }
    } else if (relay.pulled_in == 1) {
        relay.pulled_in = 0;
        resolve_pending = 1;
    }
}

void apply_state_rules(Circuit& c, int& resolve_pending, SoundOutput& sound) {
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        TwoObjRecord& t = c.two_obj[i];
        switch (t.kind) {
            case kLamp: lamp_rule(t, resolve_pending); break;
            case kFuse: fuse_rule(t, resolve_pending, sound); break;
            case kDiode: diode_rule(t, resolve_pending); break;
            default: break;
        }
    }
    // A pass requested by a relay comes too late for the diodes above to see in this call.
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) relay_rule(c.dcjdq[i], resolve_pending);
}

int lamp_picture(const TwoObjRecord& lamp, int last_picture) {
    if (lamp.open == 1) return 11;
    if (lamp.variant != 1) return last_picture;
    // At its rated power a lamp shows its brightness index; the level is
    // in proportion to the power it takes.
    const double power = std::fabs((lamp.v_term2 - lamp.v_term1) * lamp.current);
    // With a brightness index of 6 and half the rated power, the level is trunc(6 * 0.5) = 3.
    const double level = std::trunc(lamp_brightness_index(lamp) * power / lamp_rated_power(lamp));
    if (std::isnan(level)) return 1;
    // Compared as a double, because converting an infinite or huge level to int would be
    // undefined.
    if (level < 0 || level >= 10) return 10;
    return level <= 1 ? 1 : static_cast<int>(level);
}

bool signal_lamp_lit(const TwoObjRecord& lamp) { return std::fabs(lamp.current) >= signal_lamp_lighting_current(lamp); }

bool bell_ringing(const TwoObjRecord& bell) {
    // A ringing current of 0 would be reached with no current at all, so such a bell stays silent.
    return bell_ringing_current(bell) != 0 && std::fabs(bell.current) >= bell_ringing_current(bell);
}

std::string general_form(double value, int digits) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buf, res.ptr);
}

std::string digital_reading(const TwoObjRecord& m) {
    if (m.kind == kDigitalOhmmeter) {
        const double i = m.current;
        // A current below the minimum becomes 1e20 ohms, which is over the limit and reads max. At
        // 0.05 A the result is (1 - 0.5) / 0.05 = 10 ohms.
        const double r = i < kOhmmeterMinCurrent ? 1e20 : (1 - 10 * std::fabs(i)) / std::fabs(i);
        if (std::fabs(r) < kOhmmeterZero) return "0.00";
        if (std::fabs(r) > kOhmmeterOverflow) return "max";
        return general_form(std::fabs(r), 3);
    }
    const double x = m.kind == kDigitalVoltmeter ? m.v_term2 - m.v_term1 : -m.current;
    const double test = m.kind == kDigitalVoltmeter ? x : m.current;
    if (std::fabs(test) < kDigitalZero) return "0.00";
    if (std::fabs(test) > kDigitalOverflow) return "max err";
    return general_form(x, 4);
}

double voltmeter_deflection(const MeterRecord& m) { return (m.v_inner - m.v_neg) / m.r1 * 1e20; }

double ammeter_deflection(const MeterRecord& m) { return (m.v_end - m.v_neg) * 1e8; }

double galvanometer_deflection(const TwoObjRecord& g) { return -g.current * galvanometer_sensitivity(g); }

double voltmeter_angle(const MeterRecord& m) { return needle_angle(voltmeter_deflection(m)); }

double ammeter_angle(const MeterRecord& m) { return needle_angle(ammeter_deflection(m)); }

double galvanometer_angle(const TwoObjRecord& g) {
    // A deflection of 0 gives 143.664 - 53.664 = 90 degrees, upright; 3 gives 36.336 and -3 gives
    // 143.664.
    return clamp_needle(kZeroAngle - galvanometer_deflection(g) / 6 * kSpan - kGalvanometerOffset);
}

Point needle_end(int x, int y, double angle_degrees) {
    const double a = angle_degrees * M_PI / 180.0;
    // Pixel rows grow downwards, so the sine is subtracted: from (100, 100) at 90 degrees the
    // needle ends at (99, 56).
    return Point{truncate_to_int(x - 1.0 + 60 * std::cos(a)), truncate_to_int(y + 16.0 - 60 * std::sin(a))};
}

void bell_tick(const Circuit& c, SoundOutput& sound) {
    for (const TwoObjRecord& t : c.two_obj) {
        if (!t.in_use()) {
            sound.stop_all();
            return;
        }
        if (t.kind == kBell && bell_ringing(t)) {
            sound.play(kBellSound);
            return;
        }
    }
}

}  // namespace ampelora

#pragma once
// How the apparatus responds to the last solution: the state rules applied
// while each element is drawn, and what its picture, needle or read-out shows.
// The canvas and the report tool both call these, in drawing order.
#include <string>

#include "model/tables.h"

namespace ampelora {

// Plays and stops the program's sounds; tests observe it.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // `relative_path` is below the base folder, e.g. "/obj/电铃.wav".
    virtual void play(const std::string& relative_path) = 0;
    virtual void stop_all() = 0;
};

// For runs nobody listens to: the report tool, benchmarks, tests that only look.
class SilentSound : public SoundOutput {
public:
    void play(const std::string&) override {}
    void stop_all() override {}
};

inline constexpr char kBellSound[] = "/obj/电铃.wav";
inline constexpr char kFuseSound[] = "/obj/爆断.wav";

// --- State rules (each sets resolve_pending = 1 when it changes a state) ---
void lamp_rule(TwoObjRecord& lamp, int& resolve_pending);
void fuse_rule(TwoObjRecord& fuse, int& resolve_pending, SoundOutput& sound);
void diode_rule(TwoObjRecord& diode, int& resolve_pending);
void relay_rule(DcjdqRecord& relay, int& resolve_pending);

// All state rules in drawing order: two-terminal elements by index, then
// the relays (SPDT switches, rheostats and pointer meters have none).
void apply_state_rules(Circuit& c, int& resolve_pending, SoundOutput& sound);

// --- Readings ---
// Lamp picture 1..11 (11 burnt out); `last_picture` is the picture chosen
// last for any lamp, shown by lamps whose variant is not 1.
int lamp_picture(const TwoObjRecord& lamp, int last_picture);

// Slot 0 of the picture set, the one owner of the lamp picture chosen last.
// It is empty (0: no lamp drawn) until a lamp chooses a picture and keeps
// that picture from one redraw to the next.
class LampSlot {
public:
    // The picture `lamp` shows, which the slot keeps.
    int choose(const TwoObjRecord& lamp) { return picture_ = lamp_picture(lamp, picture_); }
    int picture() const { return picture_; }

private:
    int picture_ = 0;
};
bool signal_lamp_lit(const TwoObjRecord& lamp);
bool bell_ringing(const TwoObjRecord& bell);

// Digital read-out text of kinds 4, 5 and 53.
std::string digital_reading(const TwoObjRecord& meter);

// Deflections in scale units, 3 being full scale (the galvanometer's
// centre-zero dial runs from -3 to 3); unlimited and signed.
double voltmeter_deflection(const MeterRecord& m);
double ammeter_deflection(const MeterRecord& m);
double galvanometer_deflection(const TwoObjRecord& g);

// Needle angles in degrees, anticlockwise from the x axis, within 30..150.
double voltmeter_angle(const MeterRecord& m);
double ammeter_angle(const MeterRecord& m);
double galvanometer_angle(const TwoObjRecord& g);

// Needle end from the pivot (x - 1, y + 16), 60 pixels long, truncated.
Point needle_end(int x, int y, double angle_degrees);

// The general form with `digits` significant digits (printf's %g).
std::string general_form(double value, int digits);

// The timer's sound decision: the first free two_obj record silences every
// sound; a bell carrying its ringing current before it starts the bell.
void bell_tick(const Circuit& c, SoundOutput& sound);

}  // namespace ampelora

#pragma once
// What param1..param4 of a two-terminal record mean, kind by kind. The record
// and the experiment file keep the numbered fields; code names them here.
// The kind table's placement defaults (`TwoObjDefaults`) stay numbered: they
// are one row per kind in record order, copied field for field.
#include "model/records.h"

namespace ampelora {

// A name for one numbered field: `lamp_rated_power(t)` is `t.param2`, as
// writable as the record it is given.
template <double TwoObjRecord::*Field>
struct Parameter {
    double& operator()(TwoObjRecord& t) const { return t.*Field; }
    const double& operator()(const TwoObjRecord& t) const { return t.*Field; }
};

// Lamp (6): burns out above its maximum current (A); shows the brightness
// index (0 to 10) when it takes its rated power (W).
inline constexpr Parameter<&TwoObjRecord::param1> lamp_max_current;
inline constexpr Parameter<&TwoObjRecord::param2> lamp_rated_power;
inline constexpr Parameter<&TwoObjRecord::param3> lamp_brightness_index;

// Fuse (8): blows above its maximum current (A).
inline constexpr Parameter<&TwoObjRecord::param1> fuse_max_current;

// Resistance wire (13): r = resistivity (ohm·m) × length (m) / cross-section (m²).
inline constexpr Parameter<&TwoObjRecord::param2> wire_resistivity;
inline constexpr Parameter<&TwoObjRecord::param3> wire_length;
inline constexpr Parameter<&TwoObjRecord::param4> wire_cross_section;

// Battery packs (23, 24): a whole number of cells, each of this resistance (ohm).
inline constexpr Parameter<&TwoObjRecord::param2> pack_cell_count;
inline constexpr Parameter<&TwoObjRecord::param3> pack_cell_resistance;

// Galvanometer (52): the sensitivity factor, 0.01 to 1000 in powers of ten.
inline constexpr Parameter<&TwoObjRecord::param2> galvanometer_sensitivity;

// Signal lamp (61): lit from its lighting current (A), in its light colour
// (0x00BBGGRR held as a whole number in the double).
inline constexpr Parameter<&TwoObjRecord::param2> signal_lamp_lighting_current;
inline constexpr Parameter<&TwoObjRecord::param3> signal_lamp_colour;

// Bell (62): rings from its ringing current (A); 0 never rings.
inline constexpr Parameter<&TwoObjRecord::param2> bell_ringing_current;

}  // namespace ampelora

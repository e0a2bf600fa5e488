#pragma once
// What param1..param4 of a two-terminal record mean, kind by kind. The record
// and the experiment file keep the numbered fields; code names them here.
// Each accessor gives the field itself, writable through a record that is.
// The kind table's placement defaults (`TwoObjDefaults`) stay numbered: they
// are one row per kind in record order, copied field for field.
#include <concepts>
#include <type_traits>

#include "model/records.h"

namespace ampelora {

template <class R>
concept TwoObj = std::same_as<std::remove_const_t<R>, TwoObjRecord>;

// Lamp (6): burns out above its maximum current (A); shows the brightness
// index (0 to 10) when it takes its rated power (W).
template <TwoObj R> auto& lamp_max_current(R& lamp) { return lamp.param1; }
template <TwoObj R> auto& lamp_rated_power(R& lamp) { return lamp.param2; }
template <TwoObj R> auto& lamp_brightness_index(R& lamp) { return lamp.param3; }

// Fuse (8): blows above its maximum current (A).
template <TwoObj R> auto& fuse_max_current(R& fuse) { return fuse.param1; }

// Resistance wire (13): r = resistivity (ohm·m) × length (m) / cross-section (m²).
template <TwoObj R> auto& wire_resistivity(R& wire) { return wire.param2; }
template <TwoObj R> auto& wire_length(R& wire) { return wire.param3; }
template <TwoObj R> auto& wire_cross_section(R& wire) { return wire.param4; }

// Battery packs (23, 24): a whole number of cells, each of this resistance (ohm).
template <TwoObj R> auto& pack_cell_count(R& pack) { return pack.param2; }
template <TwoObj R> auto& pack_cell_resistance(R& pack) { return pack.param3; }

// Galvanometer (52): the sensitivity factor, 0.01 to 1000 in powers of ten.
template <TwoObj R> auto& galvanometer_sensitivity(R& g) { return g.param2; }

// Signal lamp (61): lit from its lighting current (A), in its light colour
// (0x00BBGGRR held as a whole number in the double).
template <TwoObj R> auto& signal_lamp_lighting_current(R& lamp) { return lamp.param2; }
template <TwoObj R> auto& signal_lamp_colour(R& lamp) { return lamp.param3; }

// Bell (62): rings from its ringing current (A); 0 never rings.
template <TwoObj R> auto& bell_ringing_current(R& bell) { return bell.param2; }

}  // namespace ampelora

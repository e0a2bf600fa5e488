#pragma once
// Random circuits of the kind students and teachers build near the size
// limit: a series-parallel network grown from one source out of resistors,
// lamps, switches of both kinds (some open), resistance wires and boxes,
// fuses, rheostats and pointer meters, with extra wires in parallel to
// wires already there. Placed and wired with the editor's functions.
#include <cstdint>

#include "model/tables.h"

namespace ampelora {

class Simulation;

// Fills the empty circuit `c` to exactly `unknowns` unknowns (at least 40,
// at most 499) and returns that count.
int build_mixed_circuit(Circuit& c, std::uint32_t seed, int unknowns);

// Passes as the timer makes them, each followed by the state rules, until
// nothing is pending (at most 10): fuses and lamps that blow count.
void settle_circuit(Circuit& c, Simulation& sim);

}  // namespace ampelora

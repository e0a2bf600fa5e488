#pragma once
// Random circuits of the kind students and teachers build near the size
// limit: a series-parallel network grown from one source out of resistors,
// lamps, switches of both kinds (some open), resistance wires and boxes,
// fuses, rheostats and pointer meters, with extra wires in parallel to
// wires already there. Placed and wired with the editor's functions.
#include <cstdint>

#include "model/tables.h"

namespace ampelora {

// Fills the empty circuit `c` to exactly `unknowns` unknowns (at least 40,
// at most 499) and returns that count.
int build_mixed_circuit(Circuit& c, std::uint32_t seed, int unknowns);

}  // namespace ampelora

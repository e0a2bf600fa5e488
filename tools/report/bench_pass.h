#pragma once
// --bench-pass: what one pass costs on a settled circuit.
#include <string>

#include "model/tables.h"
#include "solver/pass.h"
#include "solver/response.h"

namespace ampelora {

// Runs `passes` further passes (each with the state rules of its redraw) and
// returns the line "pass: median X us, min Y us over N passes, U unknowns".
std::string bench_passes(Circuit& c, Simulation& sim, SoundOutput& sound, int passes);

}  // namespace ampelora

#pragma once
// Copies the solved unknowns into the branches, the wires and the result
// fields of every record, and finds short-circuited sources.
#include <string>
#include <vector>

#include "model/tables.h"
#include "solver/branches.h"
#include "solver/linear/equations.h"

namespace ampelora {

inline constexpr double kShortCircuitCurrent = 1e10;

// The warning text for a shorted source of this kind, or nullptr.
const char* short_circuit_message(int kind);

// Returns the warning texts raised, in element order (the window shows the last).
void read_out(Circuit& c, BranchList& branches, const EquationSystem& eq,
              std::vector<const char*>& warnings);

}  // namespace ampelora

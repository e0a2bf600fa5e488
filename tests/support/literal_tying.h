#pragma once
// The tying step done the slow way, with the recursive search written out
// literally; the production version must add the same temporary wires.
#include "model/tables.h"
#include "solver/branches.h"

namespace ampelora {

void literal_tie(Circuit& c, BranchList& branches);

}  // namespace ampelora

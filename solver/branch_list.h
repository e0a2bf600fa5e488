#pragma once
#include "model/tables.h"
#include "solver/branches.h"

namespace ampelora {

// Rebuilds the branch list from the tables (SPDT switches, two-terminal
// elements, relays, rheostats, pointer voltmeters, pointer ammeters) and
// writes back the rheostat segment resistances and clears every two-terminal
// `current`. Returns false when the tables need more branches than the list
// holds; the list then holds the first 500.
bool build_branch_list(Circuit& c, BranchList& branches);

}  // namespace ampelora

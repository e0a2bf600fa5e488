#pragma once
// Forms the square network system: per branch its Ohm's-law row, per wire a
// row with the tiny wire resistance, the current balance at both ends of
// every branch, and the last balance replaced by "unknown 1 = 0 V".
#include <array>

#include "model/tables.h"
#include "solver/branches.h"
#include "solver/linear/equations.h"
#include "solver/id_index.h"

namespace ampelora {

class NetworkEquations {
public:
    // 0 when the system has been formed, 1 when it would need more than
    // 499 unknowns (nothing is then changed). `branches_complete` false
    // means the tables needed more branches than the list holds.
    int form(Circuit& c, BranchList& branches, bool branches_complete, EquationSystem& eq);

private:
    void start_row(EquationSystem& eq, int r);
    void put(EquationSystem& eq, int r, int col, double value);

    IdIndex first_unknown_;
    IdIndex wires_at_;  // id -> first entry of its chain of wire ends
    std::array<int, 2 * kDianxianCapacity> chain_wire_{};
    std::array<int, 2 * kDianxianCapacity> chain_next_{};
    int nz_ = 0;
};

}  // namespace ampelora

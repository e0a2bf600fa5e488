/*
 * Turns branches and wires into a square linear system whose unknowns are both end voltages and
 * the current of each branch, then one current per wire. Numbering comes first because the rows
 * look up their columns through it. Rows follow in the order branches, wires, balances at node_a,
 * balances at node_b. Coefficients go into the dense matrix and a per-row column list, which the
 * next call uses to clear the matrix cheaply.
 */
#include "solver/network_equations.h"

#include <cstring>

namespace ampelora {

void NetworkEquations::start_row(EquationSystem& eq, int r) {
    eq.nz_row_start[r] = nz_;
    eq.nz_row_start[r + 1] = nz_;
}

// Entries are appended at nz_, so r must be the row last started. When the list is full the matrix
// still gets the value, but its column goes unlisted.
void NetworkEquations::put(EquationSystem& eq, int r, int col, double value) {
    eq.a(r, col) = value;
    if (nz_ < EquationSystem::kMaxStructureEntries) eq.nz_cols[nz_++] = col;
    eq.nz_row_start[r + 1] = nz_;
}

int NetworkEquations::form(Circuit& c, BranchList& branches, bool branches_complete, EquationSystem& eq) {
    // Zeroed before the size check, so a return of 1 leaves an empty system.
    eq.eq_rows = 0;
    eq.eq_cols = 0;
    eq.branch_rows = 0;
    eq.first_balance_row = 0;
    int nb = 0;
    while (nb < kBranchCapacity && branches[nb].used) ++nb;
    const int nw = first_free(c.dianxian);
    // Two branches and three wires give 9 unknowns, matched by 2 + 3 + 2 * 2 = 9 rows.
    const int unknowns = 3 * nb + nw;
    if (!branches_complete || unknowns > EquationSystem::kMaxUnknowns) return 1;

    for (int w = 0; w < nw; ++w) c.dianxian[w].current = 0;
    for (int b = 0; b < nb; ++b) {
        BranchRecord& br = branches[b];
        br.v_a = br.v_b = br.i = br.v_ab = 0;
        br.col_a = br.col_b = 0;
    }

    // Numbering: three unknowns per branch, then one per wire.
    first_unknown_.clear();
    int k = 1;
    for (int b = 0; b < nb; ++b) {
        BranchRecord& br = branches[b];
        eq.unknown_map[k] = {k, br.node_a};
        br.col_a = k;
        eq.unknown_map[k + 1] = {k + 1, br.node_b};
        br.col_b = k + 1;
        eq.unknown_map[k + 2] = {k + 2, br.current_id};
        br.col_i = k + 2;
        k += 3;
    }
    for (int w = 0; w < nw; ++w) {
        eq.unknown_map[k] = {k, c.dianxian[w].current_id};
        c.dianxian[w].unknown = k;
        ++k;
    }
    for (int u = 1; u <= unknowns; ++u) first_unknown_.insert_first(eq.unknown_map[u].id, u);

    if (unknowns <= eq.clean_size) {
        for (int r = 1; r <= eq.structure_rows; ++r)
            for (int e = eq.nz_row_start[r]; e < eq.nz_row_start[r + 1]; ++e) eq.a(r, eq.nz_cols[e]) = 0;
    } else {
        for (int r = 0; r <= unknowns; ++r) std::memset(eq.row(r), 0, sizeof(double) * (unknowns + 1));
        eq.clean_size = unknowns;
    }
    eq.structure_rows = 0;
    for (int i = 0; i <= unknowns; ++i) eq.eq_rhs[i] = eq.eq_solution[i] = 0;

    nz_ = 0;
    int r = 0;
    for (int b = 0; b < nb; ++b) {
        const BranchRecord& br = branches[b];
        start_row(eq, ++r);
        // The row reads v_a - v_b - r * i = e: with r = 5, e = 0 and i = 0.2 the ends differ by 1
        // V.
        put(eq, r, br.col_a, 1);
        put(eq, r, br.col_b, -1);
        put(eq, r, br.col_i, -br.r);
        eq.eq_rhs[r] = br.e;
    }

    wires_at_.clear();
    int chain = 0;
    // Pushes wire w onto the front of the chain for id. The first link stores kMissing as its
    // successor, which ends the walk in balance.
    const auto link = [&](int id, int w) {
        chain_wire_[chain] = w;
        chain_next_[chain] = wires_at_.find(id);
        wires_at_.set(id, chain);
        ++chain;
    };
    for (int w = 0; w < nw; ++w) {
        const DianxianRecord& wire = c.dianxian[w];
        start_row(eq, ++r);
        const int ua = first_unknown_.find(wire.end_a_id);
        const int ub = first_unknown_.find(wire.end_b_id);
        if (ua != IdIndex::kMissing) put(eq, r, ua, 1);
        if (ub != IdIndex::kMissing) put(eq, r, ub, -1);
        put(eq, r, wire.unknown, -kWireResistance);
        link(wire.end_a_id, w);
        if (wire.end_b_id != wire.end_a_id) link(wire.end_b_id, w);
    }

    // Current balances: leaving the node counts +1, arriving -1.
    const auto balance = [&](int node, int col_i, double own) {
        start_row(eq, ++r);
        for (int e = wires_at_.find(node); e != IdIndex::kMissing; e = chain_next_[e]) {
            const DianxianRecord& wire = c.dianxian[chain_wire_[e]];
            put(eq, r, wire.unknown, wire.end_a_id == node ? 1.0 : -1.0);
        }
        put(eq, r, col_i, own);
    };
    eq.branch_rows = nb;
    eq.first_balance_row = r + 1;
    for (int b = 0; b < nb; ++b) balance(branches[b].node_a, branches[b].col_i, 1.0);
    for (int b = 0; b < nb; ++b) balance(branches[b].node_b, branches[b].col_i, -1.0);

    eq.eq_rows = r;
    if (r > 0) {
        double* last = eq.row(r);
        for (int col = 2; col <= r; ++col) last[col] = 0;
        last[1] = 1;
        // Restarting row r moves its start past the balance entries already listed, which then
        // fall into row r - 1's range. The loop above must zero them, as the list no longer ties
        // them to row r.
        start_row(eq, r);
        put(eq, r, 1, 1);
    }
    // A structure too long to list leaves entries no listing clears.
    if (nz_ < EquationSystem::kMaxStructureEntries)
        eq.structure_rows = r;
    else
        eq.clean_size = -1;
    return 0;
}

}  // namespace ampelora

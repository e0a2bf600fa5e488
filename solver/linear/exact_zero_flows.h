#pragma once
// Unknowns that balance rows force to exactly zero. Rows whose coefficients
// are all +-1 with a zero right-hand side behave like current balances: a
// column in exactly two of them with opposite signs joins them. A group of
// such rows adds up to the columns that leave it; when only one column
// leaves it, once, that unknown is exactly zero (a bridge to a part with no
// other way out, or the one current left at a balance that was replaced),
// and one row of the group says nothing more once it is gone. Repeated
// until nothing changes: first on the current balances alone, where the
// system names them, since an Ohm's-law row of unit coefficients joins a
// group with columns that leave it and hides what the balances show (the
// current of a branch whose far end has no wire, when that end's balance is
// the row that gave way to the reference); then on every such row.
#include <cmath>
#include <vector>

#include "solver/linear/equations.h"

namespace ampelora {

// The system with the unknowns known to be zero and as many spare rows
// taken out: still square, nonsingular exactly when the whole one is, and
// with the same values for the unknowns it keeps. Indices are 1-based, as
// in the system.
struct Reduction {
    std::vector<int> rows;       // kept rows
    std::vector<int> cols;       // kept columns, in order
    std::vector<int> compact;    // column -> its place in cols, or -1
    std::vector<int> zero_cols;  // columns known to be zero
    // The balance at the reference's terminal, where the reduction took it
    // out as a group's spare row (0: none).
    int gave_way = 0;
    void identity(int n);
};

// Calls take(kept column, value) once for each nonzero coefficient of kept
// row r in a kept column (the structure list may name a column twice; the
// stamps, sized for columns 0..eq_rows and advanced per row, skip repeats).
// False at a coefficient that is not finite.
template <class Take>
bool read_kept_row(const EquationSystem& sys, const Reduction& reduction, int r, std::vector<int>& stamp,
                   int& stamp_now, Take take) {
    ++stamp_now;
    const int from = reduction.rows[r];
    const double* a = sys.row(from);
    for (int k = sys.nz_row_start[from]; k < sys.nz_row_start[from + 1]; ++k) {
        const int c = sys.nz_cols[k];
        if (c < 1 || c > sys.eq_rows || stamp[c] == stamp_now) continue;
        stamp[c] = stamp_now;
        const double v = a[c];
        if (!std::isfinite(v)) return false;
        const int col = reduction.compact[c];
        if (v != 0 && col >= 0) take(col, v);
    }
    return true;
}

class ZeroFlowFinder {
public:
    // False when the balance rows alone show the system singular (a group of
    // them that adds up to nothing). With `reference_gives_way`, a group
    // that holds the balance at the reference's terminal gives that one up
    // as its spare row (spare_row).
    bool reduce(const EquationSystem& sys, Reduction& out, bool reference_gives_way = false);
    // Whether the last reduction met such a group.
    bool reference_could_give_way() const { return could_give_way_; }

private:
    struct Edge {
        int to;
        int col;
    };
    bool pass(const EquationSystem& sys, bool balances_only, bool& changed);
    void visit(int root);
    int spare_row(int top, int own);

    int n_ = 0;
    std::vector<char> gone_row_, gone_col_;
    std::vector<char> flow_row_, zero_now_;
    std::vector<int> open_count_, open_col_;
    std::vector<int> first_row_, second_row_, first_sign_, col_seen_;
    std::vector<int> stamp_;
    std::vector<std::vector<Edge>> adjacent_;
    std::vector<int> disc_, low_, parent_edge_, parent_, subtree_open_;
    std::vector<int> stack_, next_edge_;
    int component_open_row_ = 0;
    int time_ = 0;
    int reference_ = 0;  // the balance at unknown 1's terminal, or 0
    int stand_in_ = 0;   // the balance across the bridge that cut the reference's off, or 0
    bool reference_gives_way_ = false;
    bool could_give_way_ = false;
    int gave_way_ = 0;
};

}  // namespace ampelora

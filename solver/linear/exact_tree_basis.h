#pragma once
// The network's potentials re-expressed along a spanning tree of its
// branches and wires, lowest resistance first (wires and closed contacts,
// then the elements, open contacts last): each potential but a tree's root
// becomes the drop across the tree edge that reaches it. An elimination
// that first takes each balance for the current of the tree edge below it,
// leaves first, and then each tree edge's row for its drop, follows the
// circuit: the currents through open contacts and the potentials a wire
// away from the reference come out as quotients and products instead of
// differences of nearly equal numbers, so that 128-bit enclosures settle
// circuits that no width settles in the tableau's own unknowns.
//
// The change of unknowns is exact (a potential is its parent's plus the
// drop, and every potential's coefficient is +-1, so the rows' sums of them
// are small integers) and invertible, so the solution it leads to is the
// system's own.
#include <utility>
#include <vector>

#include "solver/linear/equations.h"
#include "solver/linear/exact_zero_blocks.h"
#include "solver/linear/exact_zero_flows.h"
#include "solver/linear/sparse_rows.h"

namespace ampelora {

class TreeBasis {
public:
    // Builds the kept part of the reduced system in the new unknowns (the
    // same compact columns: a potential's column holds its drop). False when
    // the system does not carry the tableau's layout, a potential has a
    // coefficient other than +-1, or a coefficient is not finite.
    bool build(const EquationSystem& sys, const Reduction& reduction);

    const SparseRows& rows() const { return rows_; }
    // The pivots to take first, in order, as (compact row, compact column):
    // the balances for the tree currents, then the tree rows for the drops.
    const std::vector<std::pair<int, int>>& plan() const { return plan_; }
    // Back to the system's unknowns, parents first: x[col] += x[parent].
    const std::vector<std::pair<int, int>>& unfold() const { return unfold_; }
    // Each tree current with the balance that makes it the sum of what its
    // side of the tree lets through, leaves first, as (compact row, compact
    // column): those of branches of no resistance too, whose rows name no
    // current and which the plan therefore leaves out.
    const std::vector<std::pair<int, int>>& sums() const { return sums_; }
    // The columns that are exactly zero whenever the rows are nonsingular,
    // ascending: the closed parts of their block triangular form. A part
    // shorted out by a contact of no resistance is one: it hangs at a single
    // potential, so its drops and currents vanish though its potentials do
    // not.
    const std::vector<int>& zeros() const { return zeros_; }
    // The same in the system's own unknowns, ascending: the currents among
    // zeros(), and the potentials whose drops all the way up to their root
    // are among them (a part shorted out at the reference's potential).
    const std::vector<int>& zero_unknowns() const { return zero_unknowns_; }

private:
    struct Edge {
        int row;          // compact row
        int a, b;         // compact potential columns, +1 and -1
        int current;      // compact column of the current its row names, or -1
        int own_current;  // its branch's current even where the row names none, or -1
        double weight;
    };
    struct Link {
        int to;
        int edge;
    };
    // The forest's first root: a node without a column that stands for zero.
    int zero_node() const { return n_; }
    bool read_rows(const EquationSystem& sys, const Reduction& reduction);
    // Kruskal's forest depends only on the edges and their order by weight:
    // where both are the last forest's, edges_ is put in that order and the
    // forest kept.
    bool same_forest();
    static bool lighter(const Edge& x, const Edge& y);
    void grow_forest();
    void orient(int root, std::vector<int>& parent, std::vector<int>& via, std::vector<int>& order);
    int find(int x);
    void write_rows();
    // Found anew only when the rows' structure changed.
    void find_zeros();
    void find_zero_unknowns();
    bool carries_nothing(int x) const;
    void make_plan(const EquationSystem& sys, const Reduction& reduction);

    int n_ = 0;
    std::vector<char> potential_;
    SparseRows kept_;  // the kept rows as read
    SparseRows rows_;  // and in the new unknowns
    std::vector<Edge> edges_;
    // The last forest's edges as read, its order of them, and the
    // potentials it was grown over.
    std::vector<Edge> forest_read_, sorted_;
    std::vector<int> forest_order_;
    std::vector<char> forest_potential_;
    bool forest_known_ = false;
    std::vector<int> union_;
    std::vector<std::vector<Link>> tree_;
    std::vector<int> parent_, via_, order_;  // the basis: rooted at each part's first column
    std::vector<int> depth_;
    std::vector<int> kcl_parent_, kcl_via_, kcl_order_;
    std::vector<int> row_of_;   // system row -> compact row, or -1
    std::vector<int> balance_;  // compact potential column -> compact row of its balance, or -1
    std::vector<int> accum_stamp_;
    std::vector<double> accum_;
    std::vector<int> touched_;
    std::vector<std::pair<int, int>> plan_, unfold_, sums_;
    ZeroBlockFinder zero_blocks_;
    std::vector<int> zeros_;
    std::vector<int> zero_unknowns_;
    std::vector<char> zero_flag_;
    // The structure the zeros were found for.
    std::vector<int> zeros_start_, zeros_col_;
    std::vector<char> zeros_rhs_, zeros_rhs_now_;
};

}  // namespace ampelora

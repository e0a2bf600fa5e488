#include "solver/linear/exact_tree_basis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ampelora {

int TreeBasis::find(int x) {
    while (union_[x] != x) {
        union_[x] = union_[union_[x]];
        x = union_[x];
    }
    return x;
}

bool TreeBasis::read_rows(const EquationSystem& sys, const Reduction& reduction) {
    potential_.assign(static_cast<std::size_t>(n_), 0);
    for (int b = 1; b <= sys.branch_rows; ++b)
        for (const int c : {3 * b - 2, 3 * b - 1})
            if (c <= sys.eq_rows && reduction.compact[c] >= 0) potential_[reduction.compact[c]] = 1;

    kept_.clear();
    edges_.clear();
    std::vector<int>& stamp = accum_stamp_;
    stamp.assign(static_cast<std::size_t>(sys.eq_rows) + 1, 0);
    int stamp_now = 0;
    for (int r = 0; r < n_; ++r) {
        Edge edge{r, -1, -1, -1, -1, 0};
        int potentials = 0;
        int others = 0;
        bool unit = true;
        const bool finite = read_kept_row(sys, reduction, r, stamp, stamp_now, [&](int col, double v) {
            kept_.col.push_back(col);
            kept_.value.push_back(v);
            if (potential_[col]) {
                ++potentials;
                if (v == 1)
                    edge.a = col;
                else if (v == -1)
                    edge.b = col;
                else
                    unit = false;
            } else {
                ++others;
                edge.current = col;
                edge.weight = std::fabs(v);
            }
        });
        const double rhs = sys.eq_rhs[reduction.rows[r]];
        if (!finite || !unit || !std::isfinite(rhs)) return false;
        kept_.start.push_back(static_cast<int>(kept_.col.size()));
        kept_.rhs.push_back(rhs);
        if (others == 0) edge.current = -1;
        // A branch of no resistance names no current in its row; its
        // current is still the tableau's third unknown of the branch.
        const int row = reduction.rows[r];
        edge.own_current = edge.current;
        if (others == 0 && row <= sys.branch_rows && 3 * row <= sys.eq_rows)
            edge.own_current = reduction.compact[3 * row];
        // A row with one potential ties it to zero: the reference, a wire
        // whose other end carries nothing, or an end the reduction found at
        // zero. Those hang from the forest's root, which stands for zero.
        if (potentials == 1 && others <= 1) (edge.a >= 0 ? edge.b : edge.a) = zero_node();
        if (potentials >= 1 && potentials <= 2 && edge.a >= 0 && edge.b >= 0 && others <= 1) edges_.push_back(edge);
    }
    return true;
}

bool TreeBasis::lighter(const Edge& x, const Edge& y) {
    return x.weight < y.weight || (x.weight == y.weight && x.row < y.row);
}

bool TreeBasis::same_forest() {
    if (!forest_known_ || edges_.size() != forest_read_.size() || potential_ != forest_potential_) return false;
    for (std::size_t k = 0; k < edges_.size(); ++k) {
        const Edge& x = edges_[k];
        const Edge& y = forest_read_[k];
        if (x.row != y.row || x.a != y.a || x.b != y.b || x.current != y.current || x.own_current != y.own_current)
            return false;
    }
    sorted_.resize(edges_.size());
    for (std::size_t k = 0; k < edges_.size(); ++k) {
        sorted_[k] = edges_[static_cast<std::size_t>(forest_order_[k])];
        if (k > 0 && !lighter(sorted_[k - 1], sorted_[k])) return false;
    }
    edges_.swap(sorted_);
    return true;
}

// Kruskal's spanning forest, lowest resistance first.
void TreeBasis::grow_forest() {
    forest_read_.assign(edges_.begin(), edges_.end());
    forest_potential_.assign(potential_.begin(), potential_.end());
    forest_order_.resize(edges_.size());
    std::iota(forest_order_.begin(), forest_order_.end(), 0);
    std::sort(forest_order_.begin(), forest_order_.end(),
              [&](int x, int y) { return lighter(edges_[static_cast<std::size_t>(x)], edges_[static_cast<std::size_t>(y)]); });
    sorted_.resize(edges_.size());
    for (std::size_t k = 0; k < edges_.size(); ++k) sorted_[k] = edges_[static_cast<std::size_t>(forest_order_[k])];
    edges_.swap(sorted_);
    forest_known_ = true;
    union_.resize(static_cast<std::size_t>(n_) + 1);
    std::iota(union_.begin(), union_.end(), 0);
    tree_.resize(static_cast<std::size_t>(n_) + 1);
    for (auto& links : tree_) links.clear();
    for (int e = 0; e < static_cast<int>(edges_.size()); ++e) {
        const int a = find(edges_[e].a);
        const int b = find(edges_[e].b);
        if (a == b) continue;
        union_[a] = b;
        tree_[edges_[e].a].push_back({edges_[e].b, e});
        tree_[edges_[e].b].push_back({edges_[e].a, e});
    }
}

// Breadth first from root over the forest: parent (-1 at a root), the edge
// to it, and the order reached.
void TreeBasis::orient(int root, std::vector<int>& parent, std::vector<int>& via, std::vector<int>& order) {
    std::size_t head = order.size();
    parent[root] = -1;
    via[root] = -1;
    order.push_back(root);
    while (head < order.size()) {
        const int x = order[head++];
        for (const Link& l : tree_[x]) {
            if (l.to == parent[x] || parent[l.to] != -2) continue;
            parent[l.to] = x;
            via[l.to] = l.edge;
            order.push_back(l.to);
        }
    }
}

void TreeBasis::write_rows() {
    std::vector<int>& depth = depth_;
    depth.assign(static_cast<std::size_t>(n_) + 1, 0);
    for (const int x : order_)
        if (parent_[x] >= 0) depth[x] = depth[parent_[x]] + 1;
    accum_.assign(static_cast<std::size_t>(n_), 0);
    rows_.clear();
    for (int r = 0; r < n_; ++r) {
        touched_.clear();
        auto add = [&](int col, double v) {
            if (col == zero_node()) return;
            if (accum_[col] == 0) touched_.push_back(col);
            accum_[col] += v;
        };
        // Potential t is its root plus the drops on the way down to it.
        auto climb = [&](int t, double v, int stop) {
            for (int x = t; x != stop && x != zero_node(); x = parent_[x]) {
                add(x, v);
                if (parent_[x] < 0) break;
            }
        };
        int pa = -1, pb = -1, count = 0;
        for (int k = kept_.start[r]; k < kept_.start[r + 1]; ++k) {
            const int col = kept_.col[k];
            if (!potential_[col]) {
                add(col, kept_.value[k]);
                continue;
            }
            (count++ == 0 ? pa : pb) = k;
        }
        if (count == 2 && kept_.value[pa] == -kept_.value[pb]) {
            // Above the lowest common ancestor the two climbs cancel.
            int a = kept_.col[pa], b = kept_.col[pb];
            while (a != b && a >= 0 && b >= 0) {
                if (depth[a] >= depth[b]) {
                    add(a, kept_.value[pa]);
                    a = parent_[a];
                } else {
                    add(b, kept_.value[pb]);
                    b = parent_[b];
                }
            }
            if (a != b) {
                if (a >= 0) climb(a, kept_.value[pa], -1);
                if (b >= 0) climb(b, kept_.value[pb], -1);
            }
        } else {
            for (int k = kept_.start[r]; k < kept_.start[r + 1]; ++k)
                if (potential_[kept_.col[k]]) climb(kept_.col[k], kept_.value[k], -1);
        }
        std::sort(touched_.begin(), touched_.end());
        for (const int col : touched_) {
            if (accum_[col] != 0) {
                rows_.col.push_back(col);
                rows_.value.push_back(accum_[col]);
            }
            accum_[col] = 0;
        }
        rows_.start.push_back(static_cast<int>(rows_.col.size()));
        rows_.rhs.push_back(kept_.rhs[r]);
    }
}

void TreeBasis::make_plan(const EquationSystem& sys, const Reduction& reduction) {
    row_of_.assign(static_cast<std::size_t>(sys.eq_rows) + 1, -1);
    for (int r = 0; r < n_; ++r) row_of_[reduction.rows[r]] = r;
    balance_.assign(static_cast<std::size_t>(n_) + 1, -1);
    int replaced = -1;  // the potential whose balance gave way to the reference
    int gave_way = -1;  // the reference's terminal, where the reduction took out its balance
    for (int k = 0; k < n_; ++k) {
        if (!potential_[k]) continue;
        const int c = reduction.cols[k];
        const int b = (c + 2) / 3;
        const int row = c % 3 == 1 ? sys.first_balance_row + b - 1 : sys.first_balance_row + sys.branch_rows + b - 1;
        if (row >= 1 && row < sys.eq_rows) balance_[k] = row_of_[row];
        if (row == sys.eq_rows) replaced = k;
        if (row == reduction.gave_way) gave_way = k;
    }
    // In a part the rows force to carry nothing (one shorted out), every
    // balance would stand for the large currents around the short as a
    // difference. Where the terminal whose balance gave way lies in one and
    // the reduction took out the balance at the reference's terminal too,
    // the balances lead there instead: to the forest's root when that
    // terminal's potential is known to be zero.
    if (reduction.gave_way > 0 && replaced >= 0 && carries_nothing(replaced))
        replaced = gave_way >= 0 ? gave_way : zero_node();
    // The balances eliminate the tree currents from the leaves towards the
    // potential whose balance gave way to the reference: all the others
    // hold, so every tree current is the sum of what its side of the tree
    // lets through, and no sum of large currents stands for a small one.
    kcl_parent_.assign(static_cast<std::size_t>(n_) + 1, -2);
    kcl_via_.assign(static_cast<std::size_t>(n_) + 1, -1);
    kcl_order_.clear();
    if (replaced >= 0) orient(replaced, kcl_parent_, kcl_via_, kcl_order_);
    if (kcl_parent_[zero_node()] == -2) orient(zero_node(), kcl_parent_, kcl_via_, kcl_order_);
    for (int k = 0; k < n_; ++k)
        if (potential_[k] && kcl_parent_[k] == -2) orient(k, kcl_parent_, kcl_via_, kcl_order_);
    plan_.clear();
    sums_.clear();
    for (auto it = kcl_order_.rbegin(); it != kcl_order_.rend(); ++it) {
        if (kcl_parent_[*it] < 0 || balance_[*it] < 0) continue;
        const Edge& e = edges_[kcl_via_[*it]];
        if (e.current >= 0) plan_.push_back({balance_[*it], e.current});
        if (e.own_current >= 0) sums_.push_back({balance_[*it], e.own_current});
    }
    for (const int x : order_)
        if (parent_[x] >= 0) plan_.push_back({edges_[via_[x]].row, x});
}

// Whether the first current on the way from potential x to its root is
// one the rows force to zero.
bool TreeBasis::carries_nothing(int x) const {
    for (; x != zero_node() && parent_[x] >= 0; x = parent_[x]) {
        const int current = edges_[via_[x]].current;
        if (current >= 0) return std::binary_search(zeros_.begin(), zeros_.end(), current);
    }
    return false;
}

void TreeBasis::find_zeros() {
    const int n = rows_.rows();
    zeros_rhs_now_.resize(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) zeros_rhs_now_[r] = rows_.rhs[r] == 0;
    if (zeros_start_ == rows_.start && zeros_col_ == rows_.col && zeros_rhs_ == zeros_rhs_now_) return;
    zeros_start_ = rows_.start;
    zeros_col_ = rows_.col;
    zeros_rhs_ = zeros_rhs_now_;
    if (!zero_blocks_.closed_columns(rows_, zeros_)) zeros_.clear();
}

void TreeBasis::find_zero_unknowns() {
    zero_flag_.assign(static_cast<std::size_t>(n_) + 1, 0);
    for (const int c : zeros_) zero_flag_[c] = 1;
    // A potential is its parent's plus its drop; a root's column holds its
    // potential, and the forest's first root stands for zero.
    for (const int x : order_) {
        if (x == zero_node() || !zero_flag_[x]) continue;
        const int p = parent_[x];
        if (p >= 0 && p != zero_node() && !zero_flag_[p]) zero_flag_[x] = 0;
    }
    zero_unknowns_.clear();
    for (int c = 0; c < n_; ++c)
        if (zero_flag_[c]) zero_unknowns_.push_back(c);
}

bool TreeBasis::build(const EquationSystem& sys, const Reduction& reduction) {
    n_ = static_cast<int>(reduction.cols.size());
    if (sys.branch_rows <= 0 || sys.first_balance_row <= 0 || static_cast<int>(reduction.rows.size()) != n_)
        return false;
    if (!read_rows(sys, reduction)) return false;
    if (!same_forest()) {
        grow_forest();
        parent_.assign(static_cast<std::size_t>(n_) + 1, -2);
        via_.assign(static_cast<std::size_t>(n_) + 1, -1);
        order_.clear();
        orient(zero_node(), parent_, via_, order_);
        for (int k = 0; k < n_; ++k)
            if (potential_[k] && parent_[k] == -2) orient(k, parent_, via_, order_);
    }
    write_rows();
    find_zeros();
    find_zero_unknowns();
    make_plan(sys, reduction);
    unfold_.clear();
    for (const int x : order_)
        if (parent_[x] >= 0 && parent_[x] != zero_node()) unfold_.push_back({x, parent_[x]});
    return true;
}

}  // namespace ampelora

#include "solver/linear/exact_zero_flows.h"

#include <algorithm>

namespace ampelora {

void Reduction::identity(int n) {
    rows.resize(static_cast<std::size_t>(n));
    cols.resize(static_cast<std::size_t>(n));
    compact.assign(static_cast<std::size_t>(n) + 1, -1);
    zero_cols.clear();
    gave_way = 0;
    for (int k = 0; k < n; ++k) {
        rows[k] = cols[k] = k + 1;
        compact[k + 1] = k;
    }
}

// Rows that add up to one leaving column, which is therefore zero, have a
// spare row: any of them but those a bridge found zero further down cuts
// off, which add up to zero on their own and gave one row already. The
// balance at the reference's terminal, where it lies below `top` in the
// search, may go instead of `own`, as in the usual nodal form: the rest of
// the rows then keep all their balances, and a part shorted out by a
// contact of no resistance comes out closed in the tree basis
// (exact_tree_basis.h). Where such a bridge cut it off, it went for that
// bridge already, the deepest one first; where it was that bridge's far
// side on its own (a terminal of a branch that carries nothing), the
// balance across the bridge stands in for it, and so on along a chain of
// such branches.
int ZeroFlowFinder::spare_row(int top, int own) {
    const int reference = gone_row_[reference_] && stand_in_ > 0 ? stand_in_ : reference_;
    if (reference <= 0 || !flow_row_[reference] || gone_row_[reference] || disc_[reference] < disc_[top]) return own;
    for (int x = reference; x != top; x = parent_[x])
        if (parent_edge_[x] < 0) return own;
    could_give_way_ = true;
    if (!reference_gives_way_) return own;
    gave_way_ = reference;
    return reference;
}

// Iterative depth-first search from root: discovery times, low links and
// the number of entries of leaving columns in each subtree. A bridge whose
// far side has none: its unknown is zero and a row of the far side spare.
void ZeroFlowFinder::visit(int root) {
    stack_.assign(1, root);
    disc_[root] = low_[root] = ++time_;
    parent_edge_[root] = -1;
    next_edge_[root] = 0;
    subtree_open_[root] = open_count_[root];
    component_open_row_ = open_count_[root] > 0 ? root : 0;
    while (!stack_.empty()) {
        const int u = stack_.back();
        if (next_edge_[u] < static_cast<int>(adjacent_[u].size())) {
            const Edge e = adjacent_[u][next_edge_[u]++];
            if (e.col == parent_edge_[u]) continue;
            if (disc_[e.to] != 0) {
                low_[u] = std::min(low_[u], disc_[e.to]);
                continue;
            }
            disc_[e.to] = low_[e.to] = ++time_;
            parent_edge_[e.to] = e.col;
            parent_[e.to] = u;
            next_edge_[e.to] = 0;
            subtree_open_[e.to] = open_count_[e.to];
            if (open_count_[e.to] > 0) component_open_row_ = e.to;
            stack_.push_back(e.to);
            continue;
        }
        stack_.pop_back();
        if (u == root) break;
        const int p = parent_[u];
        low_[p] = std::min(low_[p], low_[u]);
        subtree_open_[p] += subtree_open_[u];
        if (low_[u] > disc_[p] && subtree_open_[u] == 0) {
            const int spare = spare_row(u, u);
            if ((u == reference_ || u == stand_in_) && spare == u) stand_in_ = p;
            gone_row_[spare] = 1;
            zero_now_[parent_edge_[u]] = 1;
            gone_col_[parent_edge_[u]] = 1;
        }
    }
}

bool ZeroFlowFinder::pass(const EquationSystem& sys, bool balances_only, bool& changed) {
    const int n = n_;
    changed = false;
    reference_ = sys.first_balance_row;
    std::fill(flow_row_.begin(), flow_row_.end(), 0);
    std::fill(col_seen_.begin(), col_seen_.end(), 0);
    std::fill(open_count_.begin(), open_count_.end(), 0);
    std::fill(zero_now_.begin(), zero_now_.end(), 0);
    auto live = [&](int r, int k) {
        const int c = sys.nz_cols[k];
        return c >= 1 && c <= n && !gone_col_[c] && sys.a(r, c) != 0 ? c : 0;
    };
    int now = 0;
    // The balance rows, and where every column meets them.
    for (int r = 1; r <= n; ++r) {
        if (gone_row_[r] || sys.eq_rhs[r] != 0) continue;
        if (balances_only && (r < sys.first_balance_row || r >= n)) continue;
        bool unit = true;
        for (int k = sys.nz_row_start[r]; k < sys.nz_row_start[r + 1] && unit; ++k)
            if (const int c = live(r, k)) unit = sys.a(r, c) == 1 || sys.a(r, c) == -1;
        if (!unit) continue;
        flow_row_[r] = 1;
        ++now;
        for (int k = sys.nz_row_start[r]; k < sys.nz_row_start[r + 1]; ++k) {
            const int c = live(r, k);
            if (c == 0 || stamp_[c] == now) continue;
            stamp_[c] = now;
            const int sign = sys.a(r, c) > 0 ? 1 : -1;
            if (col_seen_[c] == 0) {
                first_row_[c] = r;
                first_sign_[c] = sign;
            } else if (col_seen_[c] == 1) {
                second_row_[c] = sign == -first_sign_[c] ? r : -r;
            }
            ++col_seen_[c];
        }
    }
    for (auto& list : adjacent_) list.clear();
    auto joining = [&](int c) { return col_seen_[c] == 2 && second_row_[c] > 0; };
    for (int c = 1; c <= n; ++c) {
        if (!joining(c)) continue;
        adjacent_[first_row_[c]].push_back({second_row_[c], c});
        adjacent_[second_row_[c]].push_back({first_row_[c], c});
    }
    for (int r = 1; r <= n; ++r) {
        if (!flow_row_[r]) continue;
        ++now;
        for (int k = sys.nz_row_start[r]; k < sys.nz_row_start[r + 1]; ++k) {
            const int c = live(r, k);
            if (c == 0 || stamp_[c] == now || joining(c)) continue;
            stamp_[c] = now;
            ++open_count_[r];
            open_col_[r] = c;
        }
    }
    std::fill(disc_.begin(), disc_.end(), 0);
    time_ = 0;
    // Search each group from a row a leaving column meets, so that a
    // bridge's far side is its subtree.
    for (int pass_open = 1; pass_open >= 0; --pass_open) {
        for (int r = 1; r <= n; ++r) {
            if (!flow_row_[r] || disc_[r] != 0 || (pass_open == 1) != (open_count_[r] > 0)) continue;
            visit(r);
            const int total = subtree_open_[r];
            if (total == 0 && !adjacent_[r].empty()) return false;  // the group adds up to 0 = 0
            if (total == 1) {
                const int row = component_open_row_;
                const int c = open_col_[row];
                if (!gone_col_[c] && !gone_row_[row]) {
                    zero_now_[c] = 1;
                    gone_col_[c] = 1;
                    gone_row_[spare_row(r, row)] = 1;
                }
            }
        }
    }
    for (int c = 1; c <= n; ++c) changed = changed || zero_now_[c];
    return true;
}

bool ZeroFlowFinder::reduce(const EquationSystem& sys, Reduction& out, bool reference_gives_way) {
    reference_gives_way_ = reference_gives_way;
    could_give_way_ = false;
    const int n = n_ = sys.eq_rows;
    const auto size = static_cast<std::size_t>(n) + 1;
    gone_row_.assign(size, 0);
    gone_col_.assign(size, 0);
    flow_row_.assign(size, 0);
    zero_now_.assign(size, 0);
    open_count_.assign(size, 0);
    open_col_.assign(size, 0);
    first_row_.assign(size, 0);
    second_row_.assign(size, 0);
    first_sign_.assign(size, 0);
    col_seen_.assign(size, 0);
    stamp_.assign(size, 0);
    adjacent_.resize(size);
    disc_.assign(size, 0);
    low_.assign(size, 0);
    parent_edge_.assign(size, -1);
    parent_.assign(size, 0);
    subtree_open_.assign(size, 0);
    next_edge_.assign(size, 0);
    gave_way_ = 0;
    stand_in_ = 0;
    for (const bool balances_only : {true, false}) {
        if (balances_only != (sys.first_balance_row > 0)) continue;
        bool changed = true;
        while (changed)
            if (!pass(sys, balances_only, changed)) return false;
    }
    out.rows.clear();
    out.cols.clear();
    out.zero_cols.clear();
    out.compact.assign(size, -1);
    out.gave_way = gave_way_;
    for (int r = 1; r <= n; ++r)
        if (!gone_row_[r]) out.rows.push_back(r);
    for (int c = 1; c <= n; ++c) {
        if (gone_col_[c]) {
            out.zero_cols.push_back(c);
            continue;
        }
        out.compact[c] = static_cast<int>(out.cols.size());
        out.cols.push_back(c);
    }
    return true;
}

}  // namespace ampelora

/*
 * Finds the unknowns that the sparsity pattern and the zero right-hand sides alone force to zero.
 * Both public calls load each row's nonzero columns into row_cols_ and rhs_zero_, then run
 * zero_components, which matches rows to columns, groups the columns into strongly connected
 * components and marks the zero ones. The callers read the result through match_row_, comp_ and
 * zero_comp_. The work vectors are members shared by the steps, so each step resets what it uses
 * and one finder cannot serve two calls at once.
 */
#include "solver/linear/exact_zero_blocks.h"

#include <algorithm>

namespace ampelora {

// Kuhn's augmenting path from a row, iterative.
bool ZeroBlockFinder::augment(int start) {
    // A fresh stamp clears all marks of the previous search without touching seen_.
    ++seen_now_;
    stack_.assign(1, start);
    // call_ runs parallel to stack_: the next position to try in that row's column list, so the
    // column last tried sits at call_[i] - 1.
    call_.assign(1, 0);
    while (!stack_.empty()) {
        const int r = stack_.back();
        // This reference dies when call_ grows, so k must be advanced before the push_back below.
        int& k = call_.back();
        if (k >= static_cast<int>(row_cols_[r].size())) {
            stack_.pop_back();
            call_.pop_back();
            continue;
        }
        const int c = row_cols_[r][k++];
        if (seen_[c] == seen_now_) continue;
        seen_[c] = seen_now_;
        if (match_row_[c] < 0) {
            // Flip the path: every row on the stack takes the column it tried.
            for (int i = static_cast<int>(stack_.size()) - 1; i >= 0; --i) {
                // If row 0 tried column 2, held by row 1, and row 1 tried free column 3, row 1
                // takes 3 first and then row 0 takes 2, overwriting the old owner.
                const int row = stack_[i];
                const int col = row_cols_[row][call_[i] - 1];
                match_row_[col] = row;
                match_col_[row] = col;
            }
            return true;
        }
        stack_.push_back(match_row_[c]);
        call_.push_back(0);
    }
    return false;
}

// Tarjan on columns: column match_col_[r] depends on the other columns of
// row r. Components come out with their dependencies first.
void ZeroBlockFinder::strong_components() {
    const int n = n_;
    index_.assign(n, -1);
    low_.assign(n, 0);
    comp_.assign(n, -1);
    on_stack_.assign(n, 0);
    comp_order_.clear();
    comps_ = 0;
    // Borrows the matching's stack, which is free by now; the path to the current column is kept
    // in call_ and next_ instead.
    std::vector<int>& tarjan = stack_;
    tarjan.clear();
    int counter = 0;
    for (int s = 0; s < n; ++s) {
        if (index_[s] >= 0) continue;
        call_.assign(1, s);
        next_.assign(1, 0);
        index_[s] = low_[s] = counter++;
        tarjan.push_back(s);
        on_stack_[s] = 1;
        while (!call_.empty()) {
            const int c = call_.back();
            // The list also names c itself, which is harmless: c is on the stack and its own index
            // cannot lower low_[c].
            const std::vector<int>& deps = row_cols_[match_row_[c]];
            int& k = next_.back();
            if (k < static_cast<int>(deps.size())) {
                const int d = deps[k++];
                if (index_[d] < 0) {
                    index_[d] = low_[d] = counter++;
                    tarjan.push_back(d);
                    on_stack_[d] = 1;
                    call_.push_back(d);
                    next_.push_back(0);
                } else if (on_stack_[d]) {
                    low_[c] = std::min(low_[c], index_[d]);
                }
                continue;
            }
            call_.pop_back();
            next_.pop_back();
            if (!call_.empty()) low_[call_.back()] = std::min(low_[call_.back()], low_[c]);
            // No column of c's subtree reaches an older one still on the stack, so everything
            // above c, and c, form one component.
            if (low_[c] == index_[c]) {
                int d = -1;
                do {
                    d = tarjan.back();
                    tarjan.pop_back();
                    on_stack_[d] = 0;
                    comp_[d] = comps_;
                } while (d != c);
                comp_order_.push_back(comps_++);
            }
        }
    }
}

// Matches rows to columns and finds the zero blocks of the rows read into
// row_cols_ and rhs_zero_. False when no perfect matching exists.
bool ZeroBlockFinder::zero_components() {
    const int n = n_;
    match_col_.assign(static_cast<std::size_t>(n), -1);
    match_row_.assign(static_cast<std::size_t>(n), -1);
    seen_.assign(static_cast<std::size_t>(n), 0);
    seen_now_ = 0;
    // Cheap matches first, then augmenting paths for the rest.
    for (int r = 0; r < n; ++r) {
        for (int c : row_cols_[r]) {
            if (match_row_[c] < 0) {
                match_row_[c] = r;
                match_col_[r] = c;
                break;
            }
        }
    }
    for (int r = 0; r < n; ++r)
        if (match_col_[r] < 0 && !augment(r)) return false;
    // Needs the perfect matching, since every column is looked up through match_row_.
    strong_components();
    // A block is zero when its rows have a zero right-hand side and every
    // column they look at outside the block lies in a zero block.
    zero_comp_.assign(static_cast<std::size_t>(comps_), 1);
    for (int c = 0; c < n; ++c)
        if (!rhs_zero_[match_row_[c]]) zero_comp_[comp_[c]] = 0;
    // Columns grouped by component (counting sort into by_comp_).
    first_.assign(static_cast<std::size_t>(comps_) + 1, 0);
    // Counts go one slot up so that the running sum gives start positions: sizes 2, 1, 3 become 0,
    // 2, 3, 6.
    for (int c = 0; c < n; ++c) ++first_[comp_[c] + 1];
    for (int k = 0; k < comps_; ++k) first_[k + 1] += first_[k];
    by_comp_.resize(static_cast<std::size_t>(n));
    // A copy of the starts serves as write cursors, leaving first_ intact for the loop below.
    next_.assign(first_.begin(), first_.end() - 1);
    for (int c = 0; c < n; ++c) by_comp_[next_[comp_[c]]++] = c;
    // Dependencies come first, so zero_comp_ is already final for every other block a row looks
    // at, and one sweep is enough.
    for (int comp : comp_order_) {
        for (int k = first_[comp]; k < first_[comp + 1] && zero_comp_[comp]; ++k)
            for (int d : row_cols_[match_row_[by_comp_[k]]])
                if (comp_[d] != comp && !zero_comp_[comp_[d]]) zero_comp_[comp] = 0;
    }
    return true;
}

bool ZeroBlockFinder::split(const EquationSystem& sys, const Reduction& in, Reduction& closed, Reduction& rest) {
    const int n = n_ = static_cast<int>(in.cols.size());
    const int full = sys.eq_rows;
    row_cols_.resize(static_cast<std::size_t>(n));
    rhs_zero_.resize(static_cast<std::size_t>(n));
    stamp_.assign(static_cast<std::size_t>(full) + 1, 0);
    int now = 0;
    for (int r = 0; r < n; ++r) {
        row_cols_[r].clear();
        ++now;
        const int from = in.rows[r];
        rhs_zero_[r] = sys.eq_rhs[from] == 0;
        for (int k = sys.nz_row_start[from]; k < sys.nz_row_start[from + 1]; ++k) {
            const int c = sys.nz_cols[k];
            // A column already known to be zero has no compact place and adds nothing to the row,
            // so it creates no dependency.
            if (c < 1 || c > full || stamp_[c] == now || sys.a(from, c) == 0 || in.compact[c] < 0) continue;
            stamp_[c] = now;
            row_cols_[r].push_back(in.compact[c]);
        }
    }
    // Failure returns before closed and rest are touched.
    if (!zero_components()) return false;
    // `in` must be a separate object from both outputs, as it is still read after they are
    // cleared.
    closed.rows.clear();
    closed.cols.clear();
    closed.zero_cols.clear();
    closed.compact.assign(static_cast<std::size_t>(full) + 1, -1);
    rest.rows.clear();
    rest.cols.clear();
    rest.zero_cols = in.zero_cols;
    rest.gave_way = in.gave_way;
    closed.gave_way = 0;
    rest.compact.assign(static_cast<std::size_t>(full) + 1, -1);
    for (int c = 0; c < n; ++c) {
        const int col = in.cols[c];
        // Taking each column with its matched row keeps both parts square; rows therefore follow
        // the column order, not their own.
        const int row = in.rows[match_row_[c]];
        Reduction& part = zero_comp_[comp_[c]] ? closed : rest;
        part.compact[col] = static_cast<int>(part.cols.size());
        part.cols.push_back(col);
        part.rows.push_back(row);
        if (&part == &closed) rest.zero_cols.push_back(col);
    }
    std::sort(rest.zero_cols.begin(), rest.zero_cols.end());
    return true;
}

bool ZeroBlockFinder::closed_columns(const SparseRows& rows, std::vector<int>& zero) {
    const int n = n_ = rows.rows();
    zero.clear();
    row_cols_.resize(static_cast<std::size_t>(n));
    rhs_zero_.resize(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        rhs_zero_[r] = rows.rhs[r] == 0;
        row_cols_[r].clear();
        // Stored zeros are dropped, or they could tie blocks together that do not depend on each
        // other.
        for (int k = rows.start[r]; k < rows.start[r + 1]; ++k)
            if (rows.value[k] != 0) row_cols_[r].push_back(rows.col[k]);
    }
    if (!zero_components()) return false;
    for (int c = 0; c < n; ++c)
        if (zero_comp_[comp_[c]]) zero.push_back(c);
    return true;
}

}  // namespace ampelora

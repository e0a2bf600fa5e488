#pragma once
// Items (rows or columns) kept in doubly linked lists by their entry count,
// for a Markowitz pivot search that looks at the sparsest ones first.
#include <algorithm>
#include <vector>

namespace ampelora {

struct CountBuckets {
    std::vector<int> head, next, prev, count;

    void reset(int items, int counts) {
        head.assign(static_cast<std::size_t>(counts), -1);
        next.assign(static_cast<std::size_t>(items), -1);
        prev.assign(static_cast<std::size_t>(items), -1);
        count.assign(static_cast<std::size_t>(items), 0);
    }
    void insert(int item, int c) {
        count[item] = c;
        prev[item] = -1;
        next[item] = head[c];
        if (head[c] >= 0) prev[head[c]] = item;
        head[c] = item;
    }
    void remove(int item) {
        if (prev[item] >= 0)
            next[prev[item]] = next[item];
        else
            head[count[item]] = next[item];
        if (next[item] >= 0) prev[next[item]] = prev[item];
    }
    void move(int item, int c) {
        remove(item);
        insert(item, c);
    }
};

// The entry of a row whose `entries` are sorted by `col` at column col, or
// null.
template <typename Row>
auto find_entry(const Row& row, int col) -> decltype(&row.entries.front()) {
    auto it = std::lower_bound(row.entries.begin(), row.entries.end(), col,
                               [](const auto& e, int c) { return e.col < c; });
    return it != row.entries.end() && it->col == col ? &*it : nullptr;
}

// What a Markowitz elimination over sparse rows keeps beside its rows: the
// rows and columns still active, the rows that may hold each column, both
// counted in buckets, and the rows the current pivot column reaches. The
// rows are any type whose `entries` carry a `col`.
class MarkowitzBook {
protected:
    struct Pivot {
        int row;
        int col;
    };

    // The elimination loop: n times a pivot from choose(pivot), then
    // prepare(pivot) once its targets are known, the pivot retired and
    // recorded in pivots_, and update(target, pivot) on every target. A
    // false from choose or update ends it early with false.
    template <typename Rows, typename Choose, typename Prepare, typename Update>
    bool eliminate_rows(Rows& rows, int n, Choose choose, Prepare prepare, Update update) {
        open_book(rows, n);
        pivots_.clear();
        for (int step = 0; step < n; ++step) {
            Pivot pivot{};
            if (!choose(pivot)) return false;
            collect_targets(rows, pivot.row, pivot.col);
            prepare(pivot);
            retire_pivot(pivot.row, pivot.col, rows[pivot.row]);
            pivots_.push_back(pivot);
            for (int r : targets_)
                if (!update(r, pivot)) return false;
        }
        return true;
    }

    template <typename Rows>
    void open_book(const Rows& rows, int n) {
        row_active_.assign(static_cast<std::size_t>(n), 1);
        col_active_.assign(static_cast<std::size_t>(n), 1);
        // Lists are never dropped, so that each keeps its room for the next pass.
        if (col_rows_.size() < static_cast<std::size_t>(n)) col_rows_.resize(static_cast<std::size_t>(n));
        for (auto& list : col_rows_) list.clear();
        row_bucket_.reset(n, n + 1);
        col_bucket_.reset(n, n + 1);
        for (int r = 0; r < n; ++r) {
            for (const auto& e : rows[r].entries) col_rows_[e.col].push_back(r);
            row_bucket_.insert(r, static_cast<int>(rows[r].entries.size()));
        }
        for (int c = 0; c < n; ++c) col_bucket_.insert(c, static_cast<int>(col_rows_[c].size()));
        if (stamp_.size() < static_cast<std::size_t>(n)) stamp_.resize(static_cast<std::size_t>(n));
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stamp_now_ = 0;
    }

    // targets_ = the active rows other than the pivot row that still hold
    // the pivot column, each once.
    template <typename Rows>
    void collect_targets(const Rows& rows, int pivot_row, int pivot_col) {
        ++stamp_now_;
        targets_.clear();
        for (int r : col_rows_[pivot_col]) {
            if (r == pivot_row || !row_active_[r] || stamp_[r] == stamp_now_) continue;
            stamp_[r] = stamp_now_;
            if (find_entry(rows[r], pivot_col) != nullptr) targets_.push_back(r);
        }
    }

    // The pivot's row and column leave; the row's other active columns
    // lose one entry.
    template <typename Row>
    void retire_pivot(int pivot_row, int pivot_col, const Row& row) {
        row_active_[pivot_row] = 0;
        col_active_[pivot_col] = 0;
        row_bucket_.remove(pivot_row);
        col_bucket_.remove(pivot_col);
        for (const auto& e : row.entries)
            if (e.col != pivot_col && col_active_[e.col]) col_bucket_.move(e.col, col_bucket_.count[e.col] - 1);
    }

    std::vector<std::vector<int>> col_rows_;  // rows that may hold the column
    std::vector<char> row_active_, col_active_;
    CountBuckets row_bucket_, col_bucket_;  // active rows and columns by entry count
    std::vector<int> targets_;
    std::vector<Pivot> pivots_;
    std::vector<int> stamp_;
    int stamp_now_ = 0;
};

}  // namespace ampelora

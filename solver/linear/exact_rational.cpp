#include "solver/linear/exact_rational.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace ampelora {

namespace {

constexpr int kNoExponent = INT_MAX;
// A gcd of numbers of a few hundred limbs costs about this many
// multiplications of the same lengths (measured on the near-limit family:
// with it the learned width comes within a few percent of the fastest).
constexpr long kGcdWeight = 32;

}  // namespace

RationalSolver::RationalSolver() {
    mpz_inits(g_, mp_, ma_, t_, q_, nullptr);
}

RationalSolver::~RationalSolver() {
    for (__mpz_struct& v : values_) mpz_clear(&v);
    mpz_clears(g_, mp_, ma_, t_, q_, nullptr);
}

int RationalSolver::new_slot() {
    if (free_slots_.empty()) {
        const std::size_t old = values_.size();
        values_.resize(old == 0 ? 8192 : 2 * old);
        for (std::size_t i = values_.size(); i-- > old;) {
            mpz_init(&values_[i]);
            free_slots_.push_back(static_cast<int>(i));
        }
    }
    const int s = free_slots_.back();
    free_slots_.pop_back();
    return s;
}

// Every slot is free again, in one fixed order: the same system then puts
// every number in the same slot on every pass, which after the first pass
// has room enough, so a pass asks the heap for nothing.
void RationalSolver::release_rows() {
    for (Row& row : rows_) {
        row.entries.clear();
        row.rhs = -1;
    }
    free_slots_.clear();
    for (std::size_t i = values_.size(); i-- > 0;) free_slots_.push_back(static_cast<int>(i));
    solved_num_.assign(static_cast<std::size_t>(n_), -1);
    solved_den_.assign(static_cast<std::size_t>(n_), -1);
}

// Reads the system into integer rows: every row and every column is scaled
// by a power of two so that all coefficients become integers, as small as a
// few rounds of balancing make them.
bool RationalSolver::load(const EquationSystem& sys, const Reduction& reduction) {
    const int n = n_;
    const int full = sys.eq_rows;
    raw_.clear();
    raw_start_.assign(static_cast<std::size_t>(n) + 1, 0);
    raw_rhs_.assign(static_cast<std::size_t>(n), Dyadic{-1, 0, 0});
    stamp_.assign(static_cast<std::size_t>(full) + 1, 0);
    stamp_now_ = 0;
    auto to_dyadic = [](int col, double v) {
        int e = 0;
        const double f = std::frexp(v, &e);
        const auto m = static_cast<std::int64_t>(std::ldexp(f, 53));
        const int z = std::countr_zero(static_cast<std::uint64_t>(m < 0 ? -m : m));
        return Dyadic{col, m >> z, e - 53 + z};
    };
    for (int r = 0; r < n; ++r) {
        raw_start_[r] = static_cast<int>(raw_.size());
        const bool finite = read_kept_row(sys, reduction, r, stamp_, stamp_now_,
                                          [&](int col, double v) { raw_.push_back(to_dyadic(col, v)); });
        if (!finite) return false;
        const int from = reduction.rows[r];
        std::sort(raw_.begin() + raw_start_[r], raw_.end(),
                  [](const Dyadic& x, const Dyadic& y) { return x.col < y.col; });
        const double b = sys.eq_rhs[from];
        if (!std::isfinite(b)) return false;
        if (b != 0) raw_rhs_[r] = to_dyadic(0, b);
    }
    raw_start_[n] = static_cast<int>(raw_.size());

    row_shift_.assign(static_cast<std::size_t>(n), 0);
    col_shift_.assign(static_cast<std::size_t>(n), 0);
    std::vector<int>& col_min = col_work_;  // smallest scaled exponent per column
    for (int round = 0; round < 3; ++round) {
        for (int r = 0; r < n; ++r) {
            int lo = raw_rhs_[r].col >= 0 ? raw_rhs_[r].exponent : kNoExponent;
            for (int k = raw_start_[r]; k < raw_start_[r + 1]; ++k)
                lo = std::min(lo, raw_[k].exponent + col_shift_[raw_[k].col]);
            row_shift_[r] = lo == kNoExponent ? 0 : -lo;
        }
        if (round == 2) break;
        col_min.assign(static_cast<std::size_t>(n), kNoExponent);
        for (int r = 0; r < n; ++r)
            for (int k = raw_start_[r]; k < raw_start_[r + 1]; ++k)
                col_min[raw_[k].col] =
                    std::min(col_min[raw_[k].col], raw_[k].exponent + row_shift_[r] + col_shift_[raw_[k].col]);
        // Columns scale down until their smallest entry is odd; the rows,
        // right-hand side included, then scale again to integers.
        for (int c = 0; c < n; ++c)
            if (col_min[c] != kNoExponent) col_shift_[c] -= col_min[c];
    }
    stamp_.assign(static_cast<std::size_t>(n) + 1, 0);

    release_rows();
    if (rows_.size() < static_cast<std::size_t>(n)) rows_.resize(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        Row& row = rows_[r];
        for (int k = raw_start_[r]; k < raw_start_[r + 1]; ++k) {
            const Dyadic& d = raw_[k];
            const int s = new_slot();
            mpz_set_si(value(s), d.odd);
            mpz_mul_2exp(value(s), value(s), static_cast<mp_bitcnt_t>(d.exponent + row_shift_[r] + col_shift_[d.col]));
            row.entries.push_back({d.col, s});
        }
        row.rhs = new_slot();
        if (raw_rhs_[r].col >= 0) {
            mpz_set_si(value(row.rhs), raw_rhs_[r].odd);
            mpz_mul_2exp(value(row.rhs), value(row.rhs), static_cast<mp_bitcnt_t>(raw_rhs_[r].exponent + row_shift_[r]));
        } else {
            mpz_set_ui(value(row.rhs), 0);
        }
    }
    return true;
}

const RationalSolver::Entry* RationalSolver::find(const Row& row, int col) const {
    return find_entry(row, col);
}

// Markowitz search over the active rows and columns with fewest entries
// (`search_width_` of them at least); among equal costs the pivot with the
// fewest limbs wins, so unit pivots (which leave the other rows unscaled)
// come first.
bool RationalSolver::choose_pivot(Pivot& pivot) {
    long best_cost = -1;
    std::size_t best_size = 0;
    int looked = 0;
    auto consider = [&](int r, int c, long cost) {
        const Entry* e = find(rows_[r], c);
        if (e == nullptr) return;
        const std::size_t size = mpz_size(value(e->slot)) * 2 + (mpz_cmpabs_ui(value(e->slot), 1) == 0 ? 0 : 1);
        if (best_cost < 0 || cost < best_cost || (cost == best_cost && size < best_size)) {
            best_cost = cost;
            best_size = size;
            pivot = {r, c};
        }
    };
    const int limit = static_cast<int>(row_bucket_.head.size());
    if (row_bucket_.head[0] >= 0 || col_bucket_.head[0] >= 0) return false;
    for (int k = 1; k < limit; ++k) {
        for (int r = row_bucket_.head[k]; r >= 0; r = row_bucket_.next[r]) {
            for (const Entry& e : rows_[r].entries)
                if (col_active_[e.col]) consider(r, e.col, static_cast<long>(k - 1) * (col_bucket_.count[e.col] - 1));
            if (++looked >= search_width_ && best_cost >= 0) break;
        }
        for (int c = col_bucket_.head[k]; c >= 0; c = col_bucket_.next[c]) {
            for (int r : col_rows_[c])
                if (row_active_[r]) consider(r, c, static_cast<long>(k - 1) * (row_bucket_.count[r] - 1));
            if (++looked >= search_width_ && best_cost >= 0) break;
        }
        if (best_cost >= 0 && (best_cost <= static_cast<long>(k) * k || looked >= search_width_)) return true;
    }
    return best_cost >= 0;
}

void RationalSolver::make_primitive(Row& row) {
    // Start from the shortest value: a gcd with a short number is cheap and
    // usually ends at 1 at once.
    int shortest = -1;
    for (const Entry& e : row.entries)
        if (shortest < 0 || mpz_size(value(e.slot)) < mpz_size(value(shortest))) shortest = e.slot;
    if (shortest < 0) return;
    mpz_abs(g_, value(shortest));
    if (mpz_cmp_ui(g_, 1) == 0) return;
    for (const Entry& e : row.entries) {
        count_products(g_, value(e.slot), kGcdWeight);
        mpz_gcd(g_, g_, value(e.slot));
        if (mpz_cmp_ui(g_, 1) == 0) return;
    }
    if (mpz_sgn(value(row.rhs)) != 0) mpz_gcd(g_, g_, value(row.rhs));
    if (mpz_cmp_ui(g_, 1) == 0) return;
    for (const Entry& e : row.entries) mpz_divexact(value(e.slot), value(e.slot), g_);
    mpz_divexact(value(row.rhs), value(row.rhs), g_);
}

// target := mp * target - ma * pivot row, with mp/ma = pivot / target entry
// in lowest terms, so the pivot column cancels.
void RationalSolver::update_row(int target, const Pivot& pivot) {
    Row& t = rows_[target];
    const Row& p = rows_[pivot.row];
    const Entry* te = find(t, pivot.col);
    const Entry* pe = find(p, pivot.col);
    bool unit = mpz_cmpabs_ui(value(pe->slot), 1) == 0;
    if (unit) {
        // A unit pivot (most are: balances of currents) needs no gcd.
        if (mpz_sgn(value(pe->slot)) > 0)
            mpz_set(ma_, value(te->slot));
        else
            mpz_neg(ma_, value(te->slot));
        mpz_set_ui(mp_, 1);
    } else {
        count_products(value(pe->slot), value(te->slot), kGcdWeight);
        mpz_gcd(g_, value(pe->slot), value(te->slot));
        mpz_divexact(mp_, value(pe->slot), g_);
        mpz_divexact(ma_, value(te->slot), g_);
        if (mpz_sgn(mp_) < 0) {
            mpz_neg(mp_, mp_);
            mpz_neg(ma_, ma_);
        }
        unit = mpz_cmp_ui(mp_, 1) == 0;
    }
    merged_.clear();
    auto ti = t.entries.begin();
    auto pi = p.entries.begin();
    while (ti != t.entries.end() || pi != p.entries.end()) {
        const int tc = ti != t.entries.end() ? ti->col : INT_MAX;
        const int pc = pi != p.entries.end() ? pi->col : INT_MAX;
        if (tc == pivot.col) {
            free_slots_.push_back(ti->slot);
            ++ti;
            if (pc == pivot.col) ++pi;
            continue;
        }
        if (pc == pivot.col) {
            ++pi;
            continue;
        }
        if (tc < pc) {
            if (!unit) mpz_mul(value(ti->slot), value(ti->slot), mp_);
            merged_.push_back(*ti++);
        } else if (pc < tc) {
            const int s = new_slot();
            mpz_mul(value(s), value(pi->slot), ma_);
            mpz_neg(value(s), value(s));
            merged_.push_back({pc, s});
            col_rows_[pc].push_back(target);
            col_bucket_.move(pc, col_bucket_.count[pc] + 1);
            ++pi;
        } else {
            mpz_ptr v = value(ti->slot);
            if (!unit) mpz_mul(v, v, mp_);
            mpz_submul(v, value(pi->slot), ma_);
            if (mpz_sgn(v) == 0) {
                free_slots_.push_back(ti->slot);
                col_bucket_.move(tc, col_bucket_.count[tc] - 1);
            } else {
                merged_.push_back(*ti);
            }
            ++ti;
            ++pi;
        }
    }
    t.entries.assign(merged_.begin(), merged_.end());  // copied, so that each row keeps its own capacity
    mpz_ptr rhs = value(t.rhs);
    if (!unit) mpz_mul(rhs, rhs, mp_);
    mpz_submul(rhs, value(p.rhs), ma_);
    row_bucket_.move(target, static_cast<int>(t.entries.size()));
    // Work done, in limbs written: the measure of the budget.
    const long multipliers = static_cast<long>(mpz_size(mp_) + mpz_size(ma_));
    for (const Entry& e : t.entries) {
        work_ += static_cast<long>(mpz_size(value(e.slot)));
        products_ += multipliers * static_cast<long>(mpz_size(value(e.slot)));
    }
    products_ += multipliers * static_cast<long>(mpz_size(rhs));
}

bool RationalSolver::eliminate() {
    return eliminate_rows(
        rows_, n_, [&](Pivot& pivot) { return choose_pivot(pivot); },
        [&](const Pivot& pivot) {
            // A row's content would scale the rows it updates; with at most
            // one of those, as along the chains that end an elimination where
            // the numbers are longest, the target's own content removal (or
            // the back substitution's) takes it out at the price of one gcd
            // instead of two.
            if (targets_.size() >= 2) make_primitive(rows_[pivot.row]);
        },
        [&](int target, const Pivot& pivot) {
            update_row(target, pivot);
            gave_up_ = out_of_time();
            return !gave_up_;
        });
}

// From the last pivot back: every pivot row holds its own unknown and
// unknowns already solved, each known as num / den. Most unknowns share one
// of a few denominators (the determinant's size, thousands of bits), so a
// denominator is kept once and named by its slot: comparing slots is what
// most terms need, and an unknown's denominator is copied only when it
// changes.
bool RationalSolver::out_of_time() const {
    return (budget_ > 0 && work_ > budget_) || (timed_ && Clock::now() > deadline_);
}

bool RationalSolver::back_substitute() {
    const int one = new_slot();
    mpz_set_ui(value(one), 1);
    for (auto it = pivots_.rbegin(); it != pivots_.rend(); ++it) {
        if (timed_ && Clock::now() > deadline_) {
            gave_up_ = true;
            return false;
        }
        Row& row = rows_[it->row];
        const int num = new_slot();
        mpz_ptr p = value(num);
        mpz_set(p, value(row.rhs));
        int den = one;      // the slot of q
        bool own = false;   // whether that slot is this unknown's alone
        // q := q * f, in a slot of its own.
        auto scale_den = [&](mpz_srcptr f) {
            if (!own) {
                const int fresh = new_slot();
                mpz_mul(value(fresh), value(den), f);
                den = fresh;
                own = true;
            } else {
                mpz_mul(value(den), value(den), f);
            }
        };
        mpz_srcptr diag = nullptr;
        for (const Entry& e : row.entries) {
            if (e.col == it->col) {
                diag = value(e.slot);
                continue;
            }
            mpz_srcptr xn = value(solved_num_[e.col]);
            const int xden = solved_den_[e.col];
            mpz_srcptr xd = value(xden);
            if (mpz_sgn(xn) == 0) continue;
            count_products(value(e.slot), xn);
            mpz_srcptr q = value(den);
            if (den == xden || mpz_cmp(q, xd) == 0) {
                mpz_submul(p, value(e.slot), xn);
                continue;
            }
            // The first term with a denominator; usually every later one has
            // the same.
            if (mpz_cmp_ui(q, 1) == 0) {
                mpz_mul(p, p, xd);
                mpz_submul(p, value(e.slot), xn);
                den = xden;
                own = false;
                work_ += static_cast<long>(mpz_size(p));
                continue;
            }
            // p/q - u * xn/xd over the least common denominator. Related
            // unknowns' denominators mostly divide one another, which is
            // cheaper to find out than their gcd.
            if (mpz_divisible_p(q, xd)) {
                mpz_divexact(t_, q, xd);
                mpz_mul(t_, t_, value(e.slot));
                mpz_submul(p, t_, xn);
                work_ += static_cast<long>(mpz_size(p));
                continue;
            }
            if (mpz_divisible_p(xd, q)) {
                mpz_divexact(t_, xd, q);
                mpz_mul(p, p, t_);
                mpz_submul(p, value(e.slot), xn);
                den = xden;
                own = false;
                work_ += static_cast<long>(mpz_size(p));
                continue;
            }
            mpz_gcd(g_, q, xd);
            mpz_divexact(t_, xd, g_);
            mpz_mul(p, p, t_);
            mpz_divexact(q_, q, g_);
            mpz_mul(q_, q_, value(e.slot));
            mpz_submul(p, q_, xn);
            work_ += static_cast<long>(mpz_size(p));
            scale_den(t_);
        }
        // x = p / (q * diag). The pivot mostly divides p; when it does not,
        // their gcd keeps the denominator that every later unknown inherits
        // short (p / q itself is not reduced: that would cost more than the
        // longer numbers it saves).
        if (mpz_cmpabs_ui(diag, 1) == 0) {
            if (mpz_sgn(diag) < 0) mpz_neg(p, p);
        } else {
            // In place, so that each number keeps its own room for the next
            // pass; the rare inexact case puts p back together.
            count_products(p, diag);
            mpz_tdiv_qr(p, g_, p, diag);
            if (mpz_sgn(g_) != 0) {
                mpz_mul(p, p, diag);
                mpz_add(p, p, g_);
                mpz_gcd(g_, p, diag);
                mpz_divexact(p, p, g_);
                mpz_divexact(t_, diag, g_);
                scale_den(t_);
                // Shared denominators are positive; a new one may not be.
                if (mpz_sgn(value(den)) < 0) {
                    mpz_neg(p, p);
                    mpz_neg(value(den), value(den));
                }
            }
        }
        solved_num_[it->col] = num;
        solved_den_[it->col] = den;
    }
    return true;
}

bool RationalSolver::solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution) {
    identity_.identity(sys.eq_rows);
    return solve(sys, identity_, solution);
}

RationalSolver::Outcome RationalSolver::solve_within(const EquationSystem& sys, const Reduction& reduction,
                                                   std::array<double, EquationSystem::kDim>& solution, long budget) {
    budget_ = budget;
    const bool solved = solve(sys, reduction, solution);
    budget_ = 0;
    if (solved) return Outcome::kSolved;
    return gave_up_ ? Outcome::kGaveUp : Outcome::kSingular;
}

RationalSolver::Outcome RationalSolver::solve_before(const EquationSystem& sys, const Reduction& reduction,
                                                     std::array<double, EquationSystem::kDim>& solution,
                                                     Clock::time_point deadline) {
    timed_ = true;
    deadline_ = deadline;
    const bool solved = solve(sys, reduction, solution);
    timed_ = false;
    if (solved) return Outcome::kSolved;
    return gave_up_ ? Outcome::kGaveUp : Outcome::kSingular;
}

bool RationalSolver::solve(const EquationSystem& sys, const Reduction& reduction,
                           std::array<double, EquationSystem::kDim>& solution) {
    work_ = 0;
    products_ = 0;
    gave_up_ = false;
    n_ = static_cast<int>(reduction.cols.size());
    if (static_cast<int>(reduction.rows.size()) != n_) return false;
    if (!load(sys, reduction)) return false;
    if (!eliminate() || !back_substitute()) return false;
    for (int c = 0; c < n_; ++c) {
        solution[reduction.cols[c]] = rounder_.nearest_double(value(solved_num_[c]), value(solved_den_[c]), col_shift_[c]);
    }
    for (int c : reduction.zero_cols) solution[c] = 0.0;
    return true;
}

}  // namespace ampelora

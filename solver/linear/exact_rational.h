#pragma once
// Exact rational elimination of an equation system: the coefficients are
// doubles, so the system is a rational one; its solution is found exactly
// and each component rounded to the nearest double.
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include <gmp.h>

#include "solver/linear/equations.h"
#include "solver/linear/exact_buckets.h"
#include "solver/linear/exact_rounding.h"
#include "solver/linear/exact_zero_flows.h"

namespace ampelora {

class RationalSolver : private MarkowitzBook {
public:
    RationalSolver();
    ~RationalSolver();
    RationalSolver(const RationalSolver&) = delete;
    RationalSolver& operator=(const RationalSolver&) = delete;

    // Reads rows and columns 1..sys.eq_rows and the right-hand side. For a
    // nonsingular system writes solution[1..eq_rows], each the exact value
    // correctly rounded, and returns true. For a singular one, or one with a
    // coefficient that is not finite (only a damaged file can give that),
    // returns false and leaves solution untouched.
    bool solve(const EquationSystem& sys, std::array<double, EquationSystem::kDim>& solution);
    // The same on the reduced system; the zero unknowns are written as 0.
    bool solve(const EquationSystem& sys, const Reduction& reduction,
               std::array<double, EquationSystem::kDim>& solution);

    // The same, giving up once the elimination has written more than
    // `budget` limbs (numbers grow with the circuit's mix of sizes; other
    // means may then be quicker). Nothing is written unless kSolved.
    enum class Outcome { kSolved, kSingular, kGaveUp };
    Outcome solve_within(const EquationSystem& sys, const Reduction& reduction,
                         std::array<double, EquationSystem::kDim>& solution, long budget);
    // The same, giving up once the clock passes `deadline`: what a solve
    // would cost, told without paying for more than a rival's time.
    using Clock = std::chrono::steady_clock;
    Outcome solve_before(const EquationSystem& sys, const Reduction& reduction,
                         std::array<double, EquationSystem::kDim>& solution, Clock::time_point deadline);
    long work() const { return work_; }
    // Products of the lengths (in limbs) of the numbers multiplied, divided
    // and reduced by a gcd in the last solve: an estimate of its time that
    // does not depend on the machine or its load, and follows the long
    // numbers at the end of an elimination better than the limbs written.
    long products() const { return products_; }
    // Rows and columns the pivot search looks at before it settles for the
    // cheapest pivot seen. The order decides how long the numbers grow, in
    // ways no cheap rule foresees; the result is the same for every width.
    static constexpr int kDefaultSearchWidth = 4;
    void set_search_width(int width) { search_width_ = width; }

private:
    struct Entry {
        int col;
        int slot;  // index into values_
    };
    struct Row {
        std::vector<Entry> entries;  // sorted by column
        int rhs = -1;                // slot of the right-hand side
    };
    // A coefficient as odd * 2^exponent before scaling.
    struct Dyadic {
        int col;
        std::int64_t odd;
        int exponent;
    };

    bool load(const EquationSystem& sys, const Reduction& reduction);
    void release_rows();
    mpz_ptr value(int slot) { return &values_[static_cast<std::size_t>(slot)]; }
    int new_slot();
    bool eliminate();
    bool choose_pivot(Pivot& pivot);
    const Entry* find(const Row& row, int col) const;
    void make_primitive(Row& row);
    void update_row(int target, const Pivot& pivot);
    bool back_substitute();
    bool out_of_time() const;
    void count_products(mpz_srcptr a, mpz_srcptr b, long weight = 1) {
        products_ += weight * static_cast<long>(mpz_size(a)) * static_cast<long>(mpz_size(b));
    }

    int n_ = 0;
    std::vector<__mpz_struct> values_;
    std::vector<int> free_slots_;
    std::vector<Row> rows_;
    std::vector<Entry> merged_;
    std::vector<int> col_work_;  // per column: smallest exponent
    std::vector<Dyadic> raw_;
    std::vector<int> raw_start_;
    std::vector<Dyadic> raw_rhs_;
    std::vector<int> row_shift_, col_shift_;  // unknown = scaled unknown * 2^col_shift_
    std::vector<int> solved_num_, solved_den_;
    mpz_t g_, mp_, ma_, t_, q_;
    QuotientRounder rounder_;
    Reduction identity_;
    long budget_ = 0;  // 0: none
    bool timed_ = false;
    Clock::time_point deadline_{};
    int search_width_ = kDefaultSearchWidth;
    long work_ = 0;
    long products_ = 0;
    bool gave_up_ = false;
};

}  // namespace ampelora

/*
 * Solves an EquationSystem by plain Gauss-Jordan steps on the whole matrix, counted from 1, and
 * classifies the reduced rows. dense_solve overwrites the matrix and the right-hand side, and
 * dense_classify reads what it leaves, so the solving comes first.
 */
#include "dense_elimination.h"

#include <cmath>

namespace ampelora {

namespace {

bool in_pivot_list(const EquationSystem& sys, int row) {
    for (int k = 0; sys.pivot_list[k] != 0; ++k) {
        if (sys.pivot_list[k] == row) return true;
    }
    return false;
}

}  // namespace

void dense_solve(EquationSystem& sys) {
    sys.clean_size = -1;
    const int rows = sys.eq_rows;
    const int cols = sys.eq_cols;
    // The list ends at its first 0, so rows + 1 entries are cleared: a terminator remains even
    // when every row has been a pivot.
    for (int k = 0; k <= rows; ++k) sys.pivot_list[k] = 0;

    for (;;) {
        double best = 0.0;
        int prow = 0;
        int pcol = 0;
        double pval = 0.0;
        for (int j = 1; j <= rows; ++j) {
            if (in_pivot_list(sys, j)) continue;
            for (int l = 1; l <= cols; ++l) {
                // With >= the last of several equal entries wins, and that choice affects the
                // rounding of all later steps.
                if (std::fabs(sys.a(j, l)) >= best) {
                    best = std::fabs(sys.a(j, l));
                    prow = j;
                    pcol = l;
                    pval = sys.a(j, l);
                }
            }
        }
        if (best == 0.0) break;

        int k = 0;
        while (sys.pivot_list[k] != 0) ++k;
        sys.pivot_list[k] = prow;

        for (int l = 1; l <= cols; ++l) sys.a(prow, l) /= pval;
        sys.eq_rhs[prow] /= pval;

        for (int j = 1; j <= rows; ++j) {
            if (j == prow) continue;
            // Copied first, because the loop below overwrites a(j, pcol).
            const double f = sys.a(j, pcol);
            for (int l = 1; l <= cols; ++l) sys.a(j, l) -= f * sys.a(prow, l);
            sys.eq_rhs[j] -= f * sys.eq_rhs[prow];
        }
    }

    for (int i = 1; i <= rows; ++i) {
        for (int l = 1; l <= cols; ++l) {
            if (sys.a(i, l) != 0.0) {
                sys.eq_solution[l] = sys.eq_rhs[i] / sys.a(i, l);
                break;
            }
        }
    }
}

int dense_classify(const EquationSystem& sys) {
    for (int i = 1; i <= sys.eq_rows; ++i) {
        int count = 0;
        for (int l = 1; l <= sys.eq_cols; ++l) {
            if (sys.a(i, l) != 0.0) ++count;
        }
        if (count == 0) return 1;
        if (count >= 2) return 2;
    }
    return 0;
}

}  // namespace ampelora

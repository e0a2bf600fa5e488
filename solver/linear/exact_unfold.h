#pragma once
// Back from the tree basis's drops to the system's unknowns.
#include <utility>
#include <vector>

#include "solver/linear/exact_wide.h"

namespace ampelora {

// x[col] += x[parent], parents first; with `only`, just the columns it
// marks (their parents are marked too).
template <typename B>
void unfold_into(const std::vector<std::pair<int, int>>& unfold, std::vector<B>& x,
                 const std::vector<bool>* only = nullptr) {
    for (const auto& [c, parent] : unfold) {
        if (only != nullptr && !(*only)[c]) continue;
        B minus = x[parent];
        minus.mid = minus.mid.negated();
        x[c] = ball_sub(x[c], minus);
    }
}

}  // namespace ampelora

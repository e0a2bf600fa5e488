#pragma once
// Ties every part of the circuit that no chain of wires joins to the
// reference branch to the reference node with a temporary wire, and removes
// those wires again after the solve.
#include <array>

#include "model/tables.h"
#include "solver/branches.h"
#include "solver/id_index.h"

namespace ampelora {

class IsolatedParts {
public:
    // Adds the temporary wires (state 3) exactly where the depth-first
    // search from each branch in turn would find no way to branch 0: one per
    // isolated part, at its lowest-numbered branch, each taking a fresh id.
    void tie(Circuit& c, const BranchList& branches);

    // Removes every temporary wire, closing the gaps.
    static void untie(Circuit& c);

private:
    static constexpr int kReference = kBranchCapacity;  // pseudo-node "reaches branch 0"
    static constexpr int kMaxEdges = 4 * kDianxianCapacity + 8;

    void add_edge(int from, int to);
    void mark_reaching(int start);
    void link_wire(const BranchList& branches, int end_a, int end_b);
    int target_of(const BranchList& branches, int id) const;

    IdIndex first_carrier_;  // id -> first branch with that node
    // Branches carrying an id, as a chain through next_carrier_.
    IdIndex carrier_head_;
    std::array<int, 2 * kBranchCapacity> carrier_branch_{};
    std::array<int, 2 * kBranchCapacity> next_carrier_{};
    int carrier_count_ = 0;

    // Reverse edges: for each target, the branches that step to it.
    std::array<int, kBranchCapacity + 1> rev_head_{};
    std::array<int, kMaxEdges> rev_from_{};
    std::array<int, kMaxEdges> rev_next_{};
    int edge_count_ = 0;

    std::array<unsigned char, kBranchCapacity + 1> reaches_{};
    std::array<int, kBranchCapacity + 1> stack_{};
};

}  // namespace ampelora

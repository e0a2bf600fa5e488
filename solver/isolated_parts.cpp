#include "solver/isolated_parts.h"

namespace ampelora {

// The search steps from a branch over every wire that touches one of its
// nodes to the first branch carrying the wire's other end, and succeeds when
// that other end is a node of branch 0. Whether branch i finds branch 0 is
// therefore plain reachability in that directed graph; it is computed here
// backwards from the pseudo-node kReference, and kept up to date as each
// temporary wire adds its edges.

int IsolatedParts::target_of(const BranchList& branches, int id) const {
    if (id == branches[0].node_a || id == branches[0].node_b) return kReference;
    return first_carrier_.find(id);
}

void IsolatedParts::add_edge(int from, int to) {
    if (to == IdIndex::kMissing || edge_count_ >= kMaxEdges) return;
    rev_from_[edge_count_] = from;
    rev_next_[edge_count_] = rev_head_[to];
    rev_head_[to] = edge_count_++;
    if (reaches_[to] && !reaches_[from]) mark_reaching(from);
}

void IsolatedParts::mark_reaching(int start) {
    int top = 0;
    reaches_[start] = 1;
    stack_[top++] = start;
    while (top > 0) {
        const int node = stack_[--top];
        for (int e = rev_head_[node]; e != -1; e = rev_next_[e]) {
            const int from = rev_from_[e];
            if (reaches_[from]) continue;
            reaches_[from] = 1;
            stack_[top++] = from;
        }
    }
}

// Edges of one wire: every branch with a node on one end steps to the other end.
void IsolatedParts::link_wire(const BranchList& branches, int end_a, int end_b) {
    const int ends[2][2] = {{end_a, end_b}, {end_b, end_a}};
    for (const auto& end : ends) {
        const int to = target_of(branches, end[1]);
        if (to == IdIndex::kMissing) continue;
        for (int k = carrier_head_.find(end[0]); k != IdIndex::kMissing; k = next_carrier_[k])
            add_edge(carrier_branch_[k], to);
    }
}

void IsolatedParts::tie(Circuit& c, const BranchList& branches) {
    if (!branches[0].used) return;
    int nb = 0;
    while (nb < kBranchCapacity && branches[nb].used) ++nb;

    first_carrier_.clear();
    carrier_head_.clear();
    carrier_count_ = 0;
    // Chains are built from the last branch down so each runs in index order.
    for (int b = nb - 1; b >= 0; --b) {
        const int nodes[2] = {branches[b].node_a, branches[b].node_b};
        for (int n = 1; n >= 0; --n) {
            if (n == 1 && nodes[1] == nodes[0]) continue;
            const int id = nodes[n];
            const int k = carrier_count_++;
            carrier_branch_[k] = b;
            next_carrier_[k] = carrier_head_.find(id);
            carrier_head_.set(id, k);
        }
    }
    for (int b = 0; b < nb; ++b) {
        first_carrier_.insert_first(branches[b].node_a, b);
        first_carrier_.insert_first(branches[b].node_b, b);
    }

    rev_head_.fill(-1);
    edge_count_ = 0;
    reaches_.fill(0);
    reaches_[kReference] = 1;

    const int wires = first_free(c.dianxian);
    for (int w = 0; w < wires; ++w) link_wire(branches, c.dianxian[w].end_a_id, c.dianxian[w].end_b_id);

    for (int i = 1; i < nb; ++i) {
        if (reaches_[i]) continue;
        const int w = first_free(c.dianxian);
        if (w >= kDianxianCapacity) continue;  // no record left: the part stays untied
        DianxianRecord& t = c.dianxian[w];
        t.state = kWireTemporary;
        t.end_a_id = branches[0].node_a;
        t.end_b_id = branches[i].node_a;
        t.current_id = c.new_id();
        link_wire(branches, t.end_a_id, t.end_b_id);
    }
}

void IsolatedParts::untie(Circuit& c) {
    int w = 0;
    while (w < kDianxianCapacity && c.dianxian[w].in_use()) {
        if (c.dianxian[w].state == kWireTemporary) {
            c.dianxian[w].state = kWireFree;
            c.compact_wires();
        } else {
            ++w;
        }
    }
}

}  // namespace ampelora
